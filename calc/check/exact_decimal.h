// SPDX-License-Identifier: GPL-3.0-or-later
// An independent account of what a result text must be: the exact decimal
// expansion of the extended value, rounded by the display rule with integer
// arithmetic. Used by the tests and the fuzz target to catch a wrong digit
// that a formatter and a parser might agree on.
#pragma once

#include <string>
#include <vector>

#include "calc/result_number.h"

namespace conolux::check {

// |value| written exactly: value = 0.digits × 10^exponent, no trailing zeros.
// Zero gives empty digits. Every finite extended value has a finite decimal
// expansion (at most a few thousand digits for the smallest ones).
//   ExactDecimal(0.0625)  -> {"625", -1}
//   ExactDecimal(1e20f)   -> {"100000002004087734272", 21}
//   ExactDecimal(0.1f)    -> {"100000001490116119384765625", 0}
struct DecimalExpansion {
  std::string digits;
  int exponent = 0;
};
DecimalExpansion ExactDecimal(long double value);

// The texts the rule lets `value` be written as: normally exactly one; two or
// three where the value lies within one unit of the 18th significant digit of
// a rounding point, since that digit comes from scaling in extended precision
// and may differ from the exact one. A value whose exact expansion has at most
// 18 digits and needs a power of ten no larger than 10^27 (exact in extended)
// has no such freedom: ties like 0.0625 must round away from zero.
//   AcceptedResultTexts(0.0625, kPatternThreeDecimals, '.') -> {"0.063"}
//   AcceptedResultTexts(1e20f, kPatternSide, ',') -> {"1,00000002004088E20"}
std::vector<std::string> AcceptedResultTexts(long double value, DisplayPattern pattern,
                                             char separator);

// The significant digits of 10^exponent-scaled integers that ParseEntryNumber
// builds exactly: up to this many digits the digit-by-digit integer fits in a
// 64-bit significand, and powers up to 10^27 are exact in extended, so one
// rounding gives the correctly rounded value, as strtold does.
inline constexpr int kExactEntryDigits = 19;
inline constexpr int kExactPowerOfTen = 27;

}  // namespace conolux::check

#include <string_view>

namespace conolux::check {

// For an entry text that the conversion accepts and gets exactly (at most
// kExactEntryDigits significant digits, scaled by a power of ten within
// 10^±kExactPowerOfTen): the same number in the C library's syntax, so its
// value can be compared with strtold's. Empty for any other text.
//   StrtoldTextIfExact(" +1,5e2 ", ',') -> "+1.5e2"
//   StrtoldTextIfExact("1e30", '.')     -> ""   (10^30 is not exact)
std::string StrtoldTextIfExact(std::string_view text, char separator);

}  // namespace conolux::check
