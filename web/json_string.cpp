// SPDX-License-Identifier: GPL-3.0-or-later
#include "web/json_string.h"

namespace conolux::web {

namespace {
constexpr char kHex[] = "0123456789abcdef";
}  // namespace

void AppendJsonString(std::string& out, std::string_view text) {
  out += '"';
  // The characters that need no escape go in runs, one append each: a
  // result text is all one run.
  std::size_t run = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const auto byte = static_cast<unsigned char>(c);
    if (c != '"' && c != '\\' && byte >= 0x20) continue;
    out.append(text, run, i - run);
    run = i + 1;
    if (byte >= 0x20) {
      out += '\\';
      out += c;
    } else {
      out += "\\u00";
      out += kHex[byte >> 4];
      out += kHex[byte & 0xF];
    }
  }
  out.append(text, run, text.size() - run);
  out += '"';
}

char* WriteJsonString(char* out, std::string_view text) {
  *out++ = '"';
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      *out++ = '\\';
      *out++ = c;
    } else if (byte < 0x20) {
      for (const char e : {'\\', 'u', '0', '0', kHex[byte >> 4], kHex[byte & 0xF]}) *out++ = e;
    } else {
      *out++ = c;
    }
  }
  *out++ = '"';
  return out;
}

}  // namespace conolux::web
