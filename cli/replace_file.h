// SPDX-License-Identifier: GPL-3.0-or-later
// Writing a picture file (--chart --svg, --grid --svg) so that a failure
// never leaves half a picture.
#pragma once

#include <string>
#include <string_view>

namespace conolux::cli {

// Writes `text` into a new file beside `path` that then takes its name, so a
// write that fails half-way (a full disk, a file size limit) leaves the
// previous file whole. Only a regular file is replaced: a FIFO would hold the
// run until someone reads it, and a device is no picture. A symbolic link
// stays a link; the file it names gets the text. On failure, reports
// "cannot write FILE: <why>" (Fail) and returns false.
bool ReplaceFile(std::string_view path, const std::string& text);

}  // namespace conolux::cli
