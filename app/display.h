// SPDX-License-Identifier: GPL-3.0-or-later
// Whether the window has anywhere to appear.
#pragma once

#include <QtGlobal>
#include <string>

namespace conolux {

// Empty when Qt can open a display: a platform is chosen by QT_QPA_PLATFORM,
// or DISPLAY or WAYLAND_DISPLAY names one; always empty on Windows. Otherwise the one line to tell the
// user instead of letting Qt abort.
std::string MissingDisplayMessage();

// The one line to tell the user when the display that those variables name
// cannot be opened (no X server at DISPLAY=:99, say, or a platform Qt does
// not have), naming the variables that are set.
//   DISPLAY=:99 -> "conolux: no display to show the window on (DISPLAY=:99
//   names one that cannot be opened); start it from a desktop session, ..."
std::string UnreachableDisplayMessage();

// While it is open, Qt failing to open its platform ends the program with
// UnreachableDisplayMessage on stderr and exit code 1, as a missing display
// does, instead of Qt's abort (exit code 134) with a word about reinstalling.
// Open it just before the QApplication is made and Close it right after: what
// Qt logs meanwhile is held, then passed on once the display is open, so a
// failure prints the one line alone. One at a time.
class DisplayOpening {
 public:
  DisplayOpening();
  DisplayOpening(const DisplayOpening&) = delete;
  DisplayOpening& operator=(const DisplayOpening&) = delete;
  ~DisplayOpening() { Close(); }
  void Close();

 private:
  QtMessageHandler previous_;
  bool open_ = true;
};

}  // namespace conolux
