#include "cli/text.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "cli/standard_streams.h"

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

bool WriteStandardOutput(const std::string& text) {
  const char* data = text.data();
  std::size_t size = text.size();
  while (size > 0) {
    const long written = WriteStandardOutputSome(data, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      std::fprintf(stderr, "conolux-calc: cannot write the results: %s\n", std::strerror(errno));
      return false;
    }
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

void ReportMathError(std::string& out, const std::string& report, int& status) {
  if (!WriteStandardOutput(out)) status = kExitFailure;
  out.clear();
  std::fprintf(stderr, "%s\n", Visible(report).c_str());
}

int ReportStop(const std::string& out, const Exception& failure) {
  if (!WriteStandardOutput(out)) return kExitFailure;
  std::fprintf(stderr, "%s\n", Visible(ErrorBoxText(failure.Message())).c_str());
  return kExitFailure;
}

}  // namespace conolux::cli
