// SPDX-License-Identifier: GPL-3.0-or-later
// The answers the module hands to the page are JSON texts; this writes one
// string of them.
#pragma once

#include <string>
#include <string_view>

namespace conolux::web {

// Appends text as a JSON string: the bytes as they are (texts arrive and
// leave as UTF-8), with the quote, the backslash and the control
// characters escaped.
//   AppendJsonString(out, "a\"b\n") appends "a\"b\u000a" with its quotes
void AppendJsonString(std::string& out, std::string_view text);

// The same written at `out`, which has room for 6 · text.size() + 2 bytes;
// returns the end of what it wrote. For short texts, where the calls of
// appending piece by piece would cost more than the writing.
char* WriteJsonString(char* out, std::string_view text);

}  // namespace conolux::web
