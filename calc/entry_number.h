// SPDX-License-Identifier: GPL-3.0-or-later
// Entry texts to numbers.
#pragma once

#include <string_view>

#include "extended.h"

namespace conolux {

// The value of an entry text, in extended precision, with `separator` as the
// decimal separator. Blanks (spaces only) may stand before and after; then an
// optional sign, digits with at most one separator, and an optional exponent.
// Throws EConvertError "'<text>' is not a valid floating point value" for
// anything else, and for values beyond the extended range.
//   ParseEntryNumber(" +50 ", '.') -> 50       ParseEntryNumber("5e", '.') -> 5
//   ParseEntryNumber(".", '.')     -> 0        ParseEntryNumber("1,5", ',') -> 1.5
//   ParseEntryNumber("1,000", ',') -> 1        ParseEntryNumber("1e500", '.') -> 1e500
//   ParseEntryNumber("1.5", ',')   -> throws   ParseEntryNumber("1e4999", '.') -> throws
//   ParseEntryNumber("", '.')      -> throws "'' is not a valid floating point value"
Extended ParseEntryNumber(std::string_view text, char separator);

namespace detail {
// ParseEntryNumber for callers already inside a DefaultFloatEnvironment.
Extended ParseEntryNumberInDefaultEnvironment(std::string_view text, char separator);
}  // namespace detail

}  // namespace conolux
