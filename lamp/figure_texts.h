// SPDX-License-Identifier: GPL-3.0-or-later
// The figures as the user reads them, one "name: text" each, numbers with
// three decimals and the separator as every result of the calculator: the
// lines of conolux-calc --lamp and the rows of the page's lamp panel.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "lamp/figures.h"
#include "lamp/photometry.h"

namespace conolux::lamp {

struct NamedText {
  std::string name, text;
};

// luminaria (when the file names it), flujo, pico, apertura, campo, the
// C90-C270 angles when the planes differ, and with a distance lux centro
// and diametro:
//   FigureTexts(downlight, figures, ',', 3.0) ->
//     {"luminaria", "Downlight LED 20 W 60°"}, {"flujo", "1849,871"}, ...,
//     {"lux centro", "191,064"}, {"diametro", "3,625"}
std::vector<NamedText> FigureTexts(const Photometry& photometry, const Figures& figures,
                                   char separator, std::optional<double> distance);

// A number as the figures show it: FigureNumber(62.2728, ',') -> "62,273".
std::string FigureNumber(double value, char separator);

}  // namespace conolux::lamp
