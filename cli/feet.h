// SPDX-License-Identifier: GPL-3.0-or-later
// conolux-calc --feet: the single calculation with the distance typed in feet
// and the lengths and areas answered in feet, plus the lux in foot-candles
// (the conversions are calc/feet.h's).
#pragma once

#include <string_view>

namespace conolux::cli {

int RunFeet(std::string_view flux, std::string_view angle, std::string_view feet, char separator);

}  // namespace conolux::cli
