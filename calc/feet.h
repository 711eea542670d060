// SPDX-License-Identifier: GPL-3.0-or-later
// Feet and foot-candles, for a distance typed in feet and results answered
// in feet: 1 ft = 0.3048 m exactly, 1 fc = 10.7639 lx.
#pragma once

#include <string>
#include <string_view>

#include "extended.h"

namespace conolux {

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

// A length, an area and an illuminance of the calculation in feet, square
// feet and foot-candles: the value times 10^4 (10^8 for an area), divided
// by the factor in the same units, each step rounded to extended. A result
// converted from the value the calculation holds is rounded for display
// once, not twice as a converted metre text would be.
//   MetresToFeet(381) -> 1250                  MetresToFeet(4) -> 13.12335958...
//   SquareMetresToSquareFeet(9290304) -> 1e8   LuxToFootCandles(107639) -> 10000
Extended MetresToFeet(Extended metres);
Extended SquareMetresToSquareFeet(Extended squareMetres);
Extended LuxToFootCandles(Extended lux);

}  // namespace conolux
