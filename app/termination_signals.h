// SPDX-License-Identifier: GPL-3.0-or-later
// The session ending the program: logout and kill send SIGTERM, a closed
// terminal SIGHUP, Ctrl+C in a terminal SIGINT.
#pragma once

#include <QObject>
#include <functional>

class QSocketNotifier;

namespace conolux {

// While it exists, SIGTERM, SIGHUP and SIGINT no longer kill the process:
// each calls `onSignal` from the event loop, as any other event would.
// The signal handler itself only writes the signal's number into a pipe
// (nothing else is safe there); a socket notifier on the pipe's other end
// wakes the event loop. One instance at a time.
class TerminationSignals : public QObject {
 public:
  explicit TerminationSignals(std::function<void()> onSignal);
  ~TerminationSignals() override;

  // Whether a signal has come that the event loop has not yet passed on:
  // for work that runs long before the loop does.
  bool Pending() const;

 private:
  void Drain();

  std::function<void()> onSignal_;
  int pipe_[2] = {-1, -1};
  QSocketNotifier* notifier_ = nullptr;
};

}  // namespace conolux
