// SPDX-License-Identifier: GPL-3.0-or-later
// Numbers to result texts.
#pragma once

#include <cstddef>
#include <string>

#include "extended.h"

namespace conolux {

// A display pattern: all integer digits (at least one), then the separator and
// between minDecimals and maxDecimals decimals, trailing zeros dropped down to
// minDecimals. Never grouped in thousands.
struct DisplayPattern {
  int minDecimals;
  int maxDecimals;
};

inline constexpr DisplayPattern kPatternThreeDecimals{3, 3};  // "###0.000"
inline constexpr DisplayPattern kPatternSide{2, 4};           // "###0.00##"

// The result text of `value`: rounded half away from zero at the pattern's
// last decimal (on 18 significant digits), no sign on a value that shows as
// zero; from 10^18 up, 15 significant digits with an exponent.
//   FormatResultNumber(0.0625, kPatternThreeDecimals, '.') -> "0.063"
//   FormatResultNumber(0.0625, kPatternSide, '.')          -> "0.0625"
//   FormatResultNumber(3.0699803829193115, kPatternSide, '.') -> "3.07"
//   FormatResultNumber(-0.0004, kPatternThreeDecimals, '.') -> "0.000"
//   FormatResultNumber(-0.0005000000237487257, kPatternThreeDecimals, ',') -> "-0,001"
//   FormatResultNumber(1e20f, kPatternThreeDecimals, '.')  -> "1.00000002004088E20"
//   FormatResultNumber(-INFINITY, ...) -> "-INF"   FormatResultNumber(NAN, ...) -> "NAN"
std::string FormatResultNumber(Extended value, DisplayPattern pattern, char separator);

namespace detail {
// FormatResultNumber for callers already inside a DefaultFloatEnvironment.
std::string FormatResultNumberInDefaultEnvironment(Extended value, DisplayPattern pattern,
                                                   char separator);
// Same, written into `out`, which has room for kMaxResultTextBytes; returns
// the length.
inline constexpr std::size_t kMaxResultTextBytes = 32;
std::size_t FormatResultNumberInDefaultEnvironment(Extended value, DisplayPattern pattern,
                                                   char separator, char* out);
// The same text, always by scaling the value to 18 digits in extended
// precision; the function above takes a quicker way for most singles and
// must give the same bytes.
std::size_t FormatResultNumberByScaling(Extended value, DisplayPattern pattern, char separator,
                                        char* out);
}  // namespace detail

}  // namespace conolux
