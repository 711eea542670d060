// SPDX-License-Identifier: GPL-3.0-or-later
// Whether the window has anywhere to appear.
#pragma once

#include <string>

namespace conolux {

// Empty when Qt can open a display: a platform is chosen by QT_QPA_PLATFORM,
// or DISPLAY or WAYLAND_DISPLAY names one. Otherwise the one line to tell the
// user instead of letting Qt abort.
std::string MissingDisplayMessage();

}  // namespace conolux
