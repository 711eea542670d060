// SPDX-License-Identifier: GPL-3.0-or-later
#include "lamp/figure_texts.h"

#include "calc/result_number.h"

namespace conolux::lamp {

std::string FigureNumber(double value, char separator) {
  return FormatResultNumber(value, kPatternThreeDecimals, separator);
}

std::vector<NamedText> FigureTexts(const Photometry& photometry, const Figures& figures,
                                   char separator, std::optional<double> distance) {
  std::vector<NamedText> texts;
  if (!photometry.name.empty()) texts.push_back({"luminaria", photometry.name});
  texts.push_back({"flujo", FigureNumber(figures.flux, separator)});
  texts.push_back({"pico", FigureNumber(figures.peak, separator)});
  texts.push_back({"apertura", FigureNumber(figures.c0c180.beam, separator)});
  texts.push_back({"campo", FigureNumber(figures.c0c180.field, separator)});
  if (!figures.rotationallySymmetric) {
    texts.push_back({"apertura C90-C270", FigureNumber(figures.c90c270.beam, separator)});
    texts.push_back({"campo C90-C270", FigureNumber(figures.c90c270.field, separator)});
  }
  if (distance) {
    texts.push_back({"lux centro", FigureNumber(CentreLux(figures, *distance), separator)});
    texts.push_back(
        {"diametro", FigureNumber(BeamDiameter(figures.c0c180.beam, *distance), separator)});
  }
  return texts;
}

}  // namespace conolux::lamp
