// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/display.h"

#include <cstdlib>

namespace conolux {
namespace {

bool IsSet(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

}  // namespace

std::string MissingDisplayMessage() {
  if (IsSet("QT_QPA_PLATFORM") || IsSet("DISPLAY") || IsSet("WAYLAND_DISPLAY")) return {};
  return "conolux: no display to show the window on (neither DISPLAY nor WAYLAND_DISPLAY is "
         "set); start it from a desktop session, or on a virtual display with: xvfb-run conolux";
}

}  // namespace conolux
