// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/termination_signals.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <cerrno>
#include <stdexcept>

namespace conolux {
namespace {

constexpr int kEndingSignals[] = {SIGTERM, SIGHUP, SIGINT};

// Written by the signal handler, so a plain int: set before the handlers are
// installed and cleared after they are removed.
int signalPipeWriteEnd = -1;

void WriteSignalNumber(int signalNumber) {
  const int savedErrno = errno;
  const char byte = static_cast<char>(signalNumber);
  // The pipe is non-blocking: when it is full, ending is already on its way.
  [[maybe_unused]] const ssize_t written = write(signalPipeWriteEnd, &byte, 1);
  errno = savedErrno;
}

}  // namespace

TerminationSignals::TerminationSignals(std::function<void()> onSignal)
    : onSignal_(std::move(onSignal)) {
  if (pipe2(pipe_, O_CLOEXEC | O_NONBLOCK) != 0) {
    throw std::runtime_error("cannot make the signal pipe");
  }
  signalPipeWriteEnd = pipe_[1];
  notifier_ = new QSocketNotifier(pipe_[0], QSocketNotifier::Read, this);
  connect(notifier_, &QSocketNotifier::activated, this, &TerminationSignals::Drain);

  struct sigaction action = {};
  action.sa_handler = WriteSignalNumber;
  sigemptyset(&action.sa_mask);
  // Restarted, so that no read or wait elsewhere in the program fails with
  // EINTR because the session asked the program to end.
  action.sa_flags = SA_RESTART;
  for (int signalNumber : kEndingSignals) sigaction(signalNumber, &action, nullptr);
}

TerminationSignals::~TerminationSignals() {
  struct sigaction action = {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  for (int signalNumber : kEndingSignals) sigaction(signalNumber, &action, nullptr);
  signalPipeWriteEnd = -1;
  delete notifier_;
  close(pipe_[0]);
  close(pipe_[1]);
}

bool TerminationSignals::Pending() const {
  pollfd readable = {pipe_[0], POLLIN, 0};
  return poll(&readable, 1, 0) == 1 && (readable.revents & POLLIN) != 0;
}

void TerminationSignals::Drain() {
  char bytes[16];
  while (read(pipe_[0], bytes, sizeof bytes) > 0) {
  }
  onSignal_();
}

}  // namespace conolux
