// SPDX-License-Identifier: GPL-3.0-or-later
// The page's way into calc/: the very Calculate of the window and of
// conolux-calc, compiled to WebAssembly, with its answer handed to
// JavaScript as one JSON text, so the page never does arithmetic or writes a
// digit itself.
// Each entry text comes as its UTF-8 bytes and their count, so that any
// text, a zero byte included, reaches the calculation as the box held it.
//   conolux_calculate("50", 2, "38", 2, "4", 1, '.', 1) ->
//     {"texts":[["diameter","2.755"],["area","5.960"],["side","2.4412"],
//               ["intensity","146.063"],["illuminance","9.129"]],
//      "mathErrors":[],"error":null}
//   conolux_calculate("50", 2, "0", 1, "4", 1, '.', 1) ->
//     {"texts":[["diameter","0.000"],["area","0.000"]],"mathErrors":[],
//      "error":{"kind":"EZeroDivide","message":"Floating point division by zero",
//               "boxText":"Floating point division by zero."}}
// With a last argument of 0 the failure leaves its message out and gives
// only the box's text: all the page's own error box needs, and for an
// entry of ten megabytes quoted in its message the difference between
// 20 MB through JSON and a kilobyte.
//   conolux_calculate("50", 2, "0", 1, "4", 1, '.', 0) -> ...
//      "error":{"kind":"EZeroDivide","boxText":"Floating point division by zero."}}
// A calculation the module cannot finish without MPFR (the page's first
// module, built without it: calc/extended_fallback.h) answers
//   {"needsFullModule":true}
// and nothing else; the page runs it again in the full module.
// A calculation that writes its results and nothing else (nearly all of
// them) answers in short, the names and texts between tabs after a byte 1:
//   "\x01diameter\t2.755\tarea\t5.960\tside\t2.4412\tintensity\t146.063\tilluminance\t9.129"
// which the page's bridge reads in a fraction of the time of the JSON text
// (calculator.js turns it into the same object).
// "boxText" is what the page's error box shows: the window's box text, cut
// as the window cuts a long one (calc/message_text.h), with the characters
// the window's toolkit draws its own way written as a browser shows them
// alike (BrowserShownText).
#include <emscripten/emscripten.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "web/json_string.h"
#include "calc/decimal_separator.h"
#include "calc/exception.h"
#include "calc/extended_fallback.h"
#include "calc/file_limits.h"
#include "calc/illumination.h"
#include "calc/message_text.h"
#include "calc/result_number.h"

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

using conolux::web::AppendJsonString;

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

// `text` with what the window's message box shows for line ends and
// control characters, which a browser draws otherwise or not at all: each
// line end (CR LF, CR, LF, U+2028, U+2029) one line break; a tab a tab;
// a form feed nothing, as the toolkit draws it; every other control
// character (C0, DEL, C1: a zero byte, ESC, NEL...) the empty box the
// window's font draws for a character it has no picture of, here U+25AF.
// Nothing else changes: a "<b>" stays text, the page writes it as text.
//   ("a\0b\r\nc\u2028d") -> "a\u25AFb\nc\nd"
std::string BrowserShownText(std::string_view text) {
  std::string shown;
  shown.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto at = [&](std::size_t k) { return i + k < text.size() ? static_cast<unsigned char>(text[i + k]) : 0; };
    const unsigned char byte = at(0);
    const bool separator = byte == 0xE2 && at(1) == 0x80 && (at(2) == 0xA8 || at(2) == 0xA9);
    const bool c1 = byte == 0xC2 && at(1) >= 0x80 && at(1) <= 0x9F;
    if (byte == '\r' && at(1) == '\n') continue;  // the LF makes the break
    if (byte == '\r' || byte == '\n' || separator) {
      shown += '\n';
    } else if (byte == '\t' || (byte >= 0x20 && byte != 0x7F && !c1)) {
      shown += text[i];
    } else if (byte != '\f') {
      shown += "\u25AF";
    }
    if (separator) i += 2;
    if (c1) i += 1;
  }
  return shown;
}

// The first byte of a short answer (conolux_calculate).
constexpr char kShortAnswer = '\x01';

// What the page's error box shows for a failure's message.
std::string BoxText(const std::string& message) {
  return BrowserShownText(conolux::ShownMessageText(conolux::ErrorBoxText(message)));
}

}  // namespace

extern "C" {

// True when `separator` can serve as the decimal separator (the same rule as
// the desktop's for a locale's separator); the page falls back to '.'.
EMSCRIPTEN_KEEPALIVE int conolux_usable_separator(int separator) {
  return separator >= 0 && separator < 0x80 &&
         conolux::IsUsableDecimalSeparator(static_cast<char>(separator));
}

// Runs one calculation and returns its JSON answer (above), a failure's
// message in it when `wholeMessage` is not 0. The text lives until the
// next call.
EMSCRIPTEN_KEEPALIVE const char* conolux_calculate(const char* flux, int fluxBytes,
                                                   const char* angle, int angleBytes,
                                                   const char* distance, int distanceBytes,
                                                   int separator, int wholeMessage) {
  static std::string answer;
  std::string mathErrors;
  // The results go straight into a buffer, each at most kMaxResultTextBytes
  // long: appended piece by piece to the answer, a call into the C++
  // library each, they took a fifth of a calculation's time.
  // A field: a comma, ["illuminance","…"] with every byte of the text escaped.
  constexpr std::size_t kMaxFieldBytes = 24 + 6 * conolux::detail::kMaxResultTextBytes;
  char results[5 * kMaxFieldBytes];
  char* at = results;
  // The same as names and texts between tabs, for the short answer.
  char plain[5 * (16 + conolux::detail::kMaxResultTextBytes)] = {kShortAnswer};
  char* plainAt = plain + 1;
  bool plainWillDo = true;
  const auto sink = [&](ResultField field, std::string_view text) {
    if (at + kMaxFieldBytes > results + sizeof results || text.size() > conolux::detail::kMaxResultTextBytes) {
      throw std::length_error("a result text longer than the calculation writes");
    }
    if (at != results) *at++ = ',';
    *at++ = '[';
    at = conolux::web::WriteJsonString(at, FieldName(field));
    *at++ = ',';
    at = conolux::web::WriteJsonString(at, text);
    *at++ = ']';
    if (plainAt != plain + 1) *plainAt++ = '\t';
    for (const char* name = FieldName(field); *name != 0; ++name) *plainAt++ = *name;
    *plainAt++ = '\t';
    for (const char c : text) {
      plainWillDo = plainWillDo && static_cast<unsigned char>(c) >= 0x20;  // a separator of the page's choosing
      *plainAt++ = c;
    }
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
    if (wholeMessage != 0) {
      error += R"(,"message":)";
      AppendJsonString(error, failure.Message());
    }
    error += R"(,"boxText":)";
    AppendJsonString(error, BoxText(failure.Message()));
    error += '}';
  } catch (const conolux::MpfrNeeded&) {
    // The texts and reports so far are dropped: the full module gives them all.
    answer.assign(R"({"needsFullModule":true})");
    return answer.c_str();
  }
  if (plainWillDo && mathErrors.empty() && error == "null") {
    answer.assign(plain, static_cast<std::size_t>(plainAt - plain));
    return answer.c_str();
  }
  answer.assign(R"({"texts":[)");
  answer.append(results, static_cast<std::size_t>(at - results));
  answer += R"(],"mathErrors":[)";
  answer += mathErrors;
  answer += R"(],"error":)";
  answer += error;
  answer += '}';
  return answer.c_str();
}

// The text the page's error box shows for `message` (UTF-8 bytes and their
// count), a failure the page met outside the calculation (a file refused,
// a module that would not load): the same as for a calculation's failure.
// The text lives until the next call.
//   conolux_box_text("Cannot open file x", 18) -> "Cannot open file x."
EMSCRIPTEN_KEEPALIVE const char* conolux_box_text(const char* message, int messageBytes) {
  static std::string text;
  text = BoxText(std::string(message, static_cast<std::size_t>(messageBytes)));
  return text.c_str();
}

// The message for a file handed to the page that is not read, the same
// words as conolux-calc's (calc/file_limits.h); `kind` 0 for one larger
// than `limit` bytes, 1 for a folder, 2 for one the browser could not
// read. The text lives until the next call.
//   conolux_file_message(0, "foco.ies", 8, 104857600, 16777216) ->
//     "Cannot open file foco.ies: it has 104857600 bytes, more than 16777216"
EMSCRIPTEN_KEEPALIVE const char* conolux_file_message(int kind, const char* name, int nameBytes, double size,
                                                      double limit) {
  static std::string text;
  const std::string_view file(name, static_cast<std::size_t>(nameBytes));
  switch (kind) {
    case 0: text = conolux::FileTooLargeMessage(file, static_cast<std::uint64_t>(size), static_cast<std::uint64_t>(limit)); break;
    case 1: text = conolux::NotAFileMessage(file); break;
    default: text = conolux::UnreadableFileMessage(file); break;
  }
  return text.c_str();
}

// The largest lamp file the page takes, in bytes (calc/file_limits.h).
EMSCRIPTEN_KEEPALIVE double conolux_largest_lamp_file_bytes() {
  return static_cast<double>(conolux::kLargestLampFileBytes);
}

}  // extern "C"
