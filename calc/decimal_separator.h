// SPDX-License-Identifier: GPL-3.0-or-later
// Which character separates the decimals: the user's, read from the locale,
// and the rule for one given by hand. Entry and display take the separator
// as an argument; the window and the command line each decide where theirs
// comes from. Thousands separators are never accepted or written.
#pragma once

namespace conolux {

// The user's locale decimal separator: LC_ALL, LC_NUMERIC or LANG as the C
// library resolves them; on Windows the user's regional settings, as stored
// at the moment of the call. '.' when
// that locale is unknown or its decimal point is not one usable character.
//   LC_ALL=es_ES.UTF-8 -> ','    LC_ALL=en_US.UTF-8 -> '.'    LC_ALL=C -> '.'
char DecimalSeparatorFromLocale();

// True for a character that can serve as a separator without making entries
// ambiguous: printable ASCII other than the blank, the digits, the signs and
// the exponent letters.
//   ',' '.' ';' '&' 'x' -> true
//   '0'…'9' '+' '-' 'e' 'E' ' ' '\t' '\x7F' '\xE9' -> false
bool IsUsableDecimalSeparator(char separator);

}  // namespace conolux
