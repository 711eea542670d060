// SPDX-License-Identifier: GPL-3.0-or-later
// Starts a program on the current X display and reports when its first window
// is first painted, and its peak memory.
// Usage: first_paint COMMAND [ARGS...]
// Prints "<milliseconds from exec to first paint> <peak resident KiB>". The
// program is stopped (SIGTERM) a short while after its first paint.
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <set>

extern char** environ;

namespace {

// Long enough for what a program does right after its first paint to count
// towards its peak memory.
constexpr int kSettleMilliseconds = 300;

double Now() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s COMMAND [ARGS...]\n", argv[0]);
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  int damageEvent = 0, damageError = 0;
  if (display == nullptr || !XDamageQueryExtension(display, &damageEvent, &damageError)) {
    std::fprintf(stderr, "first_paint: needs an X display with the DAMAGE extension\n");
    return 2;
  }
  // Every top-level window made from now on is reported, so none is missed.
  XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
  XSync(display, False);

  const double started = Now();
  pid_t child;
  if (posix_spawnp(&child, argv[1], nullptr, nullptr, argv + 1, environ) != 0) {
    std::perror("first_paint: cannot start the program");
    return 2;
  }

  std::set<Window> mapped;
  double painted = -1;
  while (painted < 0) {
    XEvent event;
    XNextEvent(display, &event);
    if (event.type == CreateNotify) {
      XDamageCreate(display, event.xcreatewindow.window, XDamageReportNonEmpty);
    } else if (event.type == MapNotify) {
      mapped.insert(event.xmap.window);
    } else if (event.type == damageEvent + XDamageNotify) {
      const auto& damage = reinterpret_cast<const XDamageNotifyEvent&>(event);
      if (mapped.count(damage.drawable) != 0) painted = Now();
    }
  }

  usleep(kSettleMilliseconds * 1000);
  kill(child, SIGTERM);
  int status;
  rusage usage;
  wait4(child, &status, 0, &usage);
  std::printf("%.1f %ld\n", painted - started, usage.ru_maxrss);
  XCloseDisplay(display);
  return 0;
}
