// The one decimal separator of the process, shared by entry and display.
// Thousands separators are never accepted or written.
#pragma once

namespace conolux {

// The separator in use now; '.' until something sets it.
char DecimalSeparator();
void SetDecimalSeparator(char separator);

// The user's locale decimal separator: LC_ALL, LC_NUMERIC or LANG as the C
// library resolves them; on Windows the user's regional settings. '.' when
// that locale is unknown or its decimal point is not exactly one character
// ("," for es_ES, "." for en_US or C).
char DecimalSeparatorFromLocale();

// True for a character that can serve as a separator without making entries
// ambiguous: printable ASCII punctuation other than the signs.
bool IsUsableDecimalSeparator(char separator);

}  // namespace conolux
