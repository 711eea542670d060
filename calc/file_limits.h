// SPDX-License-Identifier: GPL-3.0-or-later
// The files a user hands over (a lamp's photometry, dropped on the page or
// named to conolux-calc): how large a reader takes them, and what is said
// when one is refused. A file is refused by its size before a byte of it is
// read, so a wrong file of any size costs nothing; the page and conolux-calc
// say the same words, which are these.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace conolux {

// A lamp file (IES or EULUMDAT) is text of some kilobytes; the largest
// tables are well under a megabyte.
inline constexpr std::uint64_t kLargestLampFileBytes = std::uint64_t{16} << 20;

// The messages, without the error box's full stop:
//   FileTooLargeMessage("foco.ies", 104857600, kLargestLampFileBytes) ->
//     "Cannot open file foco.ies: it has 104857600 bytes, more than 16777216"
//   NotAFileMessage("fotometrías") -> "Cannot open file fotometrías: it is a folder"
//   UnreadableFileMessage("foco.ies") -> "Cannot open file foco.ies"
std::string FileTooLargeMessage(std::string_view name, std::uint64_t size, std::uint64_t limit);
std::string NotAFileMessage(std::string_view name);
std::string UnreadableFileMessage(std::string_view name);

}  // namespace conolux
