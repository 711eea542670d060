// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a lamp's photometric file (IES LM-63 or EULUMDAT) into a
// Photometry. The readers take the file's text and its name (for the
// messages) and do no input of their own, so conolux-calc, the web page and
// the fuzz target call the same code.
//
// A file that is not what it claims ends in a LampFileError whose message
// says where and what was expected, as a compiler would:
//   "foco.ies:14: expected the number of vertical angles, found \"abc\""
//   "foco.ldt:30: expected an intensity (cd/klm), found the end of the file"
//   "foco.ies: photometric type B (floodlights) is not read: only type C"
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "calc/file_limits.h"
#include "lamp/photometry.h"

namespace conolux::lamp {

class LampFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Anything larger than conolux::kLargestLampFileBytes (16 MiB) is refused
// before it is read, with the page's words (calc/file_limits.h).
using conolux::kLargestLampFileBytes;

// IES LM-63-1986, -1991, -1995, -2002 and -2019, photometric type C.
Photometry ReadIes(std::string_view name, std::string_view text);

// EULUMDAT, symmetry indicators 0 to 4.
Photometry ReadEulumdat(std::string_view name, std::string_view text);

// Either, by the name's extension (.ies, .ldt in any case) or, failing
// that, by the text: an IES file has a "TILT=" line.
Photometry ReadPhotometry(std::string_view name, std::string_view text);

// The file at `path`, read by ReadPhotometry: refused unread when it is not
// a regular file (a folder, a FIFO, a device), when it cannot be opened or
// when it is larger than kLargestLampFileBytes.
Photometry ReadLampFile(const std::string& path);

}  // namespace conolux::lamp
