// SPDX-License-Identifier: GPL-3.0-or-later
// The page's way into calc/: the very Calculate of the window and of
// conolux-calc, compiled to WebAssembly, with its answer handed to
// JavaScript as one JSON text, so the page never does arithmetic or writes a
// digit itself.
// Each entry text comes as its UTF-8 bytes and their count, so that any
// text, a zero byte included, reaches the calculation as the box held it.
//   conolux_calculate("50", 2, "38", 2, "4", 1, '.') ->
//     {"texts":[["diameter","2.755"],["area","5.960"],["side","2.4412"],
//               ["intensity","146.063"],["illuminance","9.129"]],
//      "mathErrors":[],"error":null}
//   conolux_calculate("50", 2, "0", 1, "4", 1, '.') ->
//     {"texts":[["diameter","0.000"],["area","0.000"]],"mathErrors":[],
//      "error":{"kind":"EZeroDivide","message":"Floating point division by zero",
//               "boxText":"Floating point division by zero."}}
#include <emscripten/emscripten.h>

#include <string>
#include <string_view>

#include "calc/decimal_separator.h"
#include "calc/exception.h"
#include "calc/illumination.h"

namespace {

using conolux::ResultField;

const char* FieldName(ResultField field) {
  switch (field) {
    case ResultField::Diameter: return "diameter";
    case ResultField::Area: return "area";
    case ResultField::Side: return "side";
    case ResultField::Intensity: return "intensity";
    case ResultField::Illuminance: return "illuminance";
  }
  return "";
}

// A JSON string: the bytes as they are (entry texts arrive as UTF-8), with
// the quote, the backslash and the control characters escaped.
void AppendJsonString(std::string& out, std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += '"';
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20) {
      out += "\\u00";
      out += kHex[byte >> 4];
      out += kHex[byte & 0xF];
    } else {
      out += c;
    }
  }
  out += '"';
}

// The name of the failure's class, as the window's error box knows it.
const char* KindOf(const conolux::Exception& failure) {
  using namespace conolux;
  const Exception* f = &failure;
  if (dynamic_cast<const EConvertError*>(f)) return "EConvertError";
  if (dynamic_cast<const EZeroDivide*>(f)) return "EZeroDivide";
  if (dynamic_cast<const EOverflow*>(f)) return "EOverflow";
  if (dynamic_cast<const EInvalidOp*>(f)) return "EInvalidOp";
  return "Exception";
}

}  // namespace

extern "C" {

// True when `separator` can serve as the decimal separator (the same rule as
// the desktop's for a locale's separator); the page falls back to '.'.
EMSCRIPTEN_KEEPALIVE int conolux_usable_separator(int separator) {
  return separator >= 0 && separator < 0x80 &&
         conolux::IsUsableDecimalSeparator(static_cast<char>(separator));
}

// Runs one calculation and returns its JSON answer (above). The text lives
// until the next call.
EMSCRIPTEN_KEEPALIVE const char* conolux_calculate(const char* flux, int fluxBytes,
                                                   const char* angle, int angleBytes,
                                                   const char* distance, int distanceBytes,
                                                   int separator) {
  static std::string answer;
  std::string mathErrors;
  answer.assign(R"({"texts":[)");
  bool first = true;
  const auto sink = [&](ResultField field, std::string_view text) {
    if (!first) answer += ',';
    first = false;
    answer += '[';
    AppendJsonString(answer, FieldName(field));
    answer += ',';
    AppendJsonString(answer, text);
    answer += ']';
  };
  const auto reportMathError = [&](const std::string& report) {
    if (!mathErrors.empty()) mathErrors += ',';
    AppendJsonString(mathErrors, report);
  };
  std::string error = "null";
  try {
    const conolux::EntryTexts entries{{flux, static_cast<std::size_t>(fluxBytes)},
                                      {angle, static_cast<std::size_t>(angleBytes)},
                                      {distance, static_cast<std::size_t>(distanceBytes)}};
    conolux::Calculate(entries, static_cast<char>(separator), sink, reportMathError);
  } catch (const conolux::Exception& failure) {
    error.assign(R"({"kind":)");
    AppendJsonString(error, KindOf(failure));
    error += R"(,"message":)";
    AppendJsonString(error, failure.Message());
    error += R"(,"boxText":)";
    AppendJsonString(error, conolux::ErrorBoxText(failure.Message()));
    error += '}';
  }
  answer += R"(],"mathErrors":[)";
  answer += mathErrors;
  answer += R"(],"error":)";
  answer += error;
  answer += '}';
  return answer.c_str();
}

}  // extern "C"
