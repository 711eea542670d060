// SPDX-License-Identifier: GPL-3.0-or-later
// The lamp panel's way into lamp/: the file's bytes, read in the browser,
// go to the very reader, figures and polar curve of conolux-calc --lamp,
// and come back as one JSON text; the page writes no digit of its own.
//   conolux_lamp(name, 14, bytes, 2047, "3", 1, ',') ->
//     {"figures":[["luminaria","Downlight LED 20 W 60°"],["flujo","1849,871"],...,
//                 ["lux centro","191,064"],["diametro","3,625"]],
//      "flux":"1849,871","beam":"62,273","coneLux":"227,091","svg":"<?xml ...","error":null}
//   the same with a broken file ->
//     {"figures":[],...,"error":"downlight.ldt:30: expected an intensity (cd/klm), found \"x\""}
// "coneLux" is what the calculator's cone says at the form's distance for
// the lamp's flux and beam angle, beside the file's own centre lux; null
// (as are "lux centro" and "diametro") when the distance is no number
// above 0.
#include <emscripten/emscripten.h>

#include <optional>
#include <string>
#include <string_view>

#include "web/json_string.h"
#include "calc/entry_number.h"
#include "calc/exception.h"
#include "calc/file_limits.h"
#include "calc/illumination.h"
#include "lamp/figure_texts.h"
#include "lamp/figures.h"
#include "lamp/lamp_file.h"
#include "lamp/polar_curve.h"

namespace {

using conolux::web::AppendJsonString;

void AppendJsonStringOrNull(std::string& out, const std::optional<std::string>& text) {
  if (text) {
    AppendJsonString(out, *text);
  } else {
    out += "null";
  }
}

std::optional<double> Distance(std::string_view text, char separator) {
  try {
    const double value = static_cast<double>(conolux::ParseEntryNumber(text, separator));
    if (value > 0 && value < 1e300) return value;
  } catch (const conolux::Exception&) {
  }
  return std::nullopt;
}

// The cone's lux for this flux and angle at this distance, as "Calcular"
// would show it with the form filled from the lamp.
std::optional<std::string> ConeLux(const std::string& flux, const std::string& beam,
                                   std::string_view distance, char separator) {
  std::optional<std::string> lux;
  try {
    conolux::Calculate(
        {flux, beam, distance}, separator,
        [&](conolux::ResultField field, std::string_view text) {
          if (field == conolux::ResultField::Illuminance) lux = std::string(text);
        },
        [](const std::string&) {});
  } catch (const conolux::Exception&) {
    return std::nullopt;
  }
  return lux;
}

std::string answer;

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* conolux_lamp(const char* name, int nameBytes, const char* text,
                                              int textBytes, const char* distance, int distanceBytes,
                                              int separatorCode) {
  using namespace conolux::lamp;
  const char separator = static_cast<char>(separatorCode);
  const std::string_view fileName(name, static_cast<std::size_t>(nameBytes));
  const std::string_view distanceText(distance, static_cast<std::size_t>(distanceBytes));
  answer = "{\"figures\":[";
  std::optional<std::string> flux, beam, coneLux, svg, error;
  try {
    if (static_cast<std::uint64_t>(textBytes) > conolux::kLargestLampFileBytes) {
      throw LampFileError(conolux::FileTooLargeMessage(
          fileName, static_cast<std::uint64_t>(textBytes), conolux::kLargestLampFileBytes));
    }
    if (textBytes == 0) throw LampFileError(std::string(fileName) + ": the file is empty");
    const Photometry photometry =
        ReadPhotometry(fileName, std::string_view(text, static_cast<std::size_t>(textBytes)));
    const Figures figures = ComputeFigures(photometry);
    const std::optional<double> at = Distance(distanceText, separator);
    bool first = true;
    for (const NamedText& row : FigureTexts(photometry, figures, separator, at)) {
      if (!first) answer += ',';
      first = false;
      answer += '[';
      AppendJsonString(answer, row.name);
      answer += ',';
      AppendJsonString(answer, row.text);
      answer += ']';
    }
    flux = FigureNumber(figures.flux, separator);
    beam = FigureNumber(figures.c0c180.beam, separator);
    if (at) coneLux = ConeLux(*flux, *beam, distanceText, separator);
    svg = PolarCurveSvg(photometry, figures, separator);
  } catch (const LampFileError& failure) {
    error = failure.what();
  }
  answer += "],\"flux\":";
  AppendJsonStringOrNull(answer, flux);
  answer += ",\"beam\":";
  AppendJsonStringOrNull(answer, beam);
  answer += ",\"coneLux\":";
  AppendJsonStringOrNull(answer, coneLux);
  answer += ",\"svg\":";
  AppendJsonStringOrNull(answer, svg);
  answer += ",\"error\":";
  AppendJsonStringOrNull(answer, error);
  answer += '}';
  return answer.c_str();
}

}  // extern "C"
