// SPDX-License-Identifier: GPL-3.0-or-later
// conolux-calc --feet: the single calculation with the distance typed in feet
// and the lengths and areas answered in feet, plus the lux in foot-candles.
#pragma once

#include <string>
#include <string_view>

namespace conolux::cli {

// The metres that `feet` stands for, as an entry text with the same decimal
// separator: the digits times 0.3048 worked out exactly in decimal, so the
// calculation reads the metres with the one rounding it gives any entry. A
// figure typed to three decimals or more that is a converted metre figure
// gives that figure back (see feet.cpp). Texts that are not numbers come back
// unchanged.
//   FeetToMetresText("13.1234", '.') -> "4.00000000"
//   FeetToMetresText("13.12", '.')   -> "3.998976"
//   FeetToMetresText(" -10 ", '.')   -> " -3.0480 "
//   FeetToMetresText("1,5e2", ',')   -> "0,45720e2"
std::string FeetToMetresText(std::string_view feet, char separator);

int RunFeet(std::string_view flux, std::string_view angle, std::string_view feet, char separator);

}  // namespace conolux::cli
