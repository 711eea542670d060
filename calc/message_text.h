// SPDX-License-Identifier: GPL-3.0-or-later
// The text a message box shows for a message, the same in the window and in
// the page: a message quotes what the user typed, and a pasted megabyte
// would take the box minutes to lay out (far longer in a browser, for a run
// of zero bytes), while nobody reads a megabyte in a box.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace conolux {

// `message` (UTF-8) as a box shows it: whole up to kLongestShownText
// characters; longer, its first and last kShownEnd characters with an
// ellipsis between, then a line giving the whole text's length. Both ends
// stay, as the end of a message says what is wrong with the quoted text.
// Characters are counted as the window's toolkit counts them, in UTF-16
// units (one beyond U+FFFF counts two, a byte that is no UTF-8 one); a cut
// never splits a character, nor parts a letter from the accents, joiners,
// variation selectors or skin tones after it, nor CR from LF: it moves to
// the side that keeps less.
//   ("'" + 1048576 x "9" + "' is not a valid floating point value.") ->
//   "'" + 399 x "9" + "…" + 362 x "9" + "' is not a valid floating point value."
//   + "\n\n(The text has 1048615 characters; its middle is left out.)"
//   (801 x "8")        -> 801 x "8"
//   (802 x "é")        -> 400 x "é" + "…" + 400 x "é"
//                         + "\n\n(The text has 802 characters; its middle is left out.)"
inline constexpr std::size_t kShownEnd = 400;
inline constexpr std::size_t kLongestShownText = 2 * kShownEnd + 1;
std::string ShownMessageText(std::string_view message);

}  // namespace conolux
