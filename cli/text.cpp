// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/text.h"

namespace conolux::cli {

const char* FieldName(ResultField field) {
  switch (field) {
    case ResultField::Diameter: return "diametro";
    case ResultField::Area: return "area";
    case ResultField::Side: return "lado";
    case ResultField::Intensity: return "candelas";
    case ResultField::Illuminance: return "lux";
  }
  return "";
}

namespace {

// The length of the well-formed UTF-8 sequence that starts message[at], or 0
// when the bytes there are not one.
std::size_t Utf8SequenceLength(std::string_view message, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(message[i]); };
  const unsigned char lead = byte(at);
  std::size_t length = 0;
  unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;   // no overlong forms
    if (lead == 0xED) high = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;  // nothing above U+10FFFF
  } else {
    return 0;
  }
  if (at + length > message.size()) return 0;
  if (byte(at + 1) < low || byte(at + 1) > high) return 0;
  for (std::size_t i = 2; i < length; ++i)
    if (byte(at + i) < 0x80 || byte(at + i) > 0xBF) return 0;
  return length;
}

// The characters that some reader takes as a line break, or that show as
// nothing, written by their code point; any other sequence as it came.
std::string_view EscapeOf(std::string_view sequence) {
  struct Escape {
    std::string_view utf8, visible;
  };
  static constexpr Escape kEscapes[] = {
      {"\xC2\x85", "\\u0085"},
      {"\xE2\x80\xA8", "\\u2028"},
      {"\xE2\x80\xA9", "\\u2029"},
      {"\xEF\xBB\xBF", "\\ufeff"},
  };
  for (const Escape& escape : kEscapes)
    if (sequence == escape.utf8) return escape.visible;
  return sequence;
}

}  // namespace

std::string Visible(std::string_view message) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string text;
  text.reserve(message.size());
  for (std::size_t at = 0; at < message.size();) {
    const char c = message[at];
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x80) {
      // Readers that split lines the Unicode way (Python's splitlines, many
      // editors) also break at NEL, LINE SEPARATOR and PARAGRAPH SEPARATOR,
      // and a text that is not UTF-8 is often read as Latin-1, where a byte
      // 0x85 is NEL: all are escaped so that the line stays one line. A
      // byte-order mark shows as nothing at all, so an entry that starts
      // with one would read as a good number in its own message. Other
      // characters, well formed or not, pass as they came.
      const std::size_t length = Utf8SequenceLength(message, at);
      const std::string_view sequence = message.substr(at, length);
      if (length == 0) {
        if (byte == 0x85) {
          text += "\\x85";
        } else {
          text += c;
        }
        ++at;
        continue;
      }
      text += EscapeOf(sequence);
      at += length;
      continue;
    }
    if (c == '\\') {
      text += "\\\\";
    } else if (c == '\t') {
      text += "\\t";
    } else if (c == '\n') {
      text += "\\n";
    } else if (c == '\r') {
      text += "\\r";
    } else if (byte < 0x20 || byte == 0x7F) {
      text += "\\x";
      text += kHex[byte >> 4];
      text += kHex[byte & 0xF];
    } else {
      text += c;
    }
    ++at;
  }
  return text;
}

std::string FailureText(const Exception& failure) {
  return Visible(ErrorBoxText(failure.Message()));
}

}  // namespace conolux::cli
