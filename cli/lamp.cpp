// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/lamp.h"

#include <optional>
#include <string>

#include "calc/entry_number.h"
#include "calc/exception.h"
#include "cli/chart.h"
#include "cli/output.h"
#include "cli/replace_file.h"
#include "cli/text.h"
#include "lamp/figure_texts.h"
#include "lamp/figures.h"
#include "lamp/lamp_file.h"
#include "lamp/polar_curve.h"

namespace conolux::cli {
namespace {

// A distance typed as the calculator's entries are, above 0; false after
// reporting what is wrong.
bool ReadDistance(std::string_view text, char separator, double* distance) {
  try {
    const double value = static_cast<double>(ParseEntryNumber(text, separator));
    if (value > 0 && value < 1e300) {
      *distance = value;
      return true;
    }
    Fail("DISTANCE must be above 0");
  } catch (const Exception& failure) {
    Fail(FailureText(failure));
  }
  return false;
}

}  // namespace

int RunLamp(const LampRequest& request, char separator) {
  double distance = 0;
  if (request.atDistance && !ReadDistance(request.distance, separator, &distance)) {
    return kExitFailure;
  }
  int metres = 5;
  if (!request.chartTo.empty()) {
    double last = 0;
    try {
      last = static_cast<double>(ParseEntryNumber(request.chartTo, separator));
    } catch (const Exception&) {
    }
    if (!(last >= 1 && last <= kMaxChartMetres) || last != static_cast<int>(last)) {
      return Fail("--to takes a whole number of metres from 1 to " + std::to_string(kMaxChartMetres));
    }
    metres = static_cast<int>(last);
  }
  lamp::Photometry photometry;
  try {
    photometry = lamp::ReadLampFile(std::string(request.file));
  } catch (const lamp::LampFileError& error) {
    return Fail(error.what());
  }
  const lamp::Figures figures = lamp::ComputeFigures(photometry);
  if (!request.polarSvg.empty() &&
      !ReplaceFile(request.polarSvg, lamp::PolarCurveSvg(photometry, figures, separator))) {
    return kExitFailure;
  }

  Output out;
  if (request.chart) {
    out.Append("distancia\tdiametro\tlux\n");
    for (int m = 1; m <= metres; ++m) {
      out.Append(std::to_string(m) + "\t" +
                 lamp::FigureNumber(lamp::BeamDiameter(figures.c0c180.beam, m), separator) + "\t" +
                 lamp::FigureNumber(lamp::CentreLux(figures, m), separator) + "\n");
    }
    return Finish(out, 0);
  }
  const std::optional<double> at = request.atDistance ? std::optional<double>(distance) : std::nullopt;
  for (const lamp::NamedText& line : lamp::FigureTexts(photometry, figures, separator, at)) {
    out.AppendNamed(line.name, line.name == "luminaria" ? Visible(line.text) : line.text);
  }
  return Finish(out, 0);
}

}  // namespace conolux::cli
