// SPDX-License-Identifier: GPL-3.0-or-later
// The room tools' entries and answers as texts: entry texts read the way the
// calculator reads its own, answers written in its result patterns, so that
// every mode's numbers look alike.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace conolux::room {

// One "name: text" line of an answer, e.g. {"indice", "1.714"}.
using NamedText = std::pair<std::string, std::string>;
using NamedTexts = std::vector<NamedText>;

// The largest number any entry may hold: far beyond any room or lamp, and
// small enough that no product of a few entries leaves the double range.
inline constexpr double kMaxEntry = 1e15;

// The value of an entry text as a double, read as the calculator reads its
// entries (ParseEntryNumber); throws EConvertError "'<text>' is not a valid
// floating point value" for a text that is no number.
//   ReadEntry("2,8", ',') -> 2.8     ReadEntry("1e400", '.') -> inf
double ReadEntry(std::string_view text, char separator);

// Checks that `value` is more than 0 and at most kMaxEntry; throws RoomError
// "<what> must be more than 0" or "<what> must be at most 1e15".
//   CheckPositive(-1, "the length") -> throws "the length must be more than 0"
void CheckPositive(double value, const char* what);

// A result text in the calculator's pattern "###0.000":
//   Fixed3(1.7142857142857142, '.') -> "1.714"
std::string Fixed3(double value, char separator);

// A whole number of at most 1e15 in size: WholeNumber(11) -> "11"
std::string WholeNumber(double value);

}  // namespace conolux::room
