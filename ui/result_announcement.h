// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader says once "Calcular" has filled the results.
#pragma once

#include <QString>

namespace conolux {

// The five result texts as the window shows them.
struct ShownResults {
  QString diameter, area, side, intensity, illuminance;
};

// The illuminance first, as the result most often wanted, then the rest in
// the order they are computed, each with its unit; the side of the square,
// which the keyboard never reaches, is heard only here. The pattern is
// window_data.json's "announcement", which the web page speaks too:
//   {"2,755", "5,961", "2,4415", "146,063", "24,503"} ->
//   "Calculado: iluminancia 24,503 lux; diámetro 2,755 metros; área 5,961
//    metros cuadrados; lado del cuadrado 2,4415 metros; intensidad 146,063
//    candelas"
QString ResultAnnouncement(const ShownResults& results);

}  // namespace conolux
