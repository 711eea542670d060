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

std::string Visible(std::string_view message) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string text;
  text.reserve(message.size());
  for (const char c : message) {
    const auto byte = static_cast<unsigned char>(c);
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
  }
  return text;
}

std::string FailureText(const Exception& failure) {
  return Visible(ErrorBoxText(failure.Message()));
}

}  // namespace conolux::cli
