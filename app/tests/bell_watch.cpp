// SPDX-License-Identifier: GPL-3.0-or-later
// The display's bell, for the session test, on the X display in $DISPLAY.
//   bell_watch        prints "ready" once it listens, then one line for every
//                     bell rung, by any client, until it is ended: "mark" for
//                     a bell rung by `bell_watch mark`, "bell" for any other
//   bell_watch mark   rings the bell once, as a mark
// A mark rung after some keys comes after every bell those keys rang (the X
// server handles each client's requests in order, and the program rings before
// it answers for the clipboard), so counting the bells once the mark is in
// tells exactly how many the keys rang, with no waiting on a clock.
#include <X11/XKBlib.h>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
  const bool mark = argc == 2 && std::strcmp(argv[1], "mark") == 0;
  if (argc > 1 && !mark) {
    std::fprintf(stderr, "usage: bell_watch [mark]\n");
    return 2;
  }
  int event = 0, error = 0, major = XkbMajorVersion, minor = XkbMinorVersion, reason = 0;
  Display* display = XkbOpenDisplay(nullptr, &event, &error, &major, &minor, &reason);
  if (display == nullptr) {
    std::fprintf(stderr, "bell_watch: no display with the X keyboard extension (reason %d)\n",
                 reason);
    return 1;
  }
  const Atom markName = XInternAtom(display, "CONOLUX_TEST_MARK", False);
  if (mark) {
    XkbBell(display, None, 0, markName);
    XSync(display, False);
    XCloseDisplay(display);  // a sanitizer build reports a display left open as a leak
    return 0;
  }
  XkbSelectEvents(display, XkbUseCoreKbd, XkbBellNotifyMask, XkbBellNotifyMask);
  XSync(display, False);
  std::printf("ready\n");
  std::fflush(stdout);
  for (;;) {
    XkbEvent notice;
    XNextEvent(display, &notice.core);
    if (notice.type == event && notice.any.xkb_type == XkbBellNotify) {
      std::printf(notice.bell.name == markName ? "mark\n" : "bell\n");
      std::fflush(stdout);
    }
  }
}
