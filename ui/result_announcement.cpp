// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/result_announcement.h"

namespace conolux {

QString ResultAnnouncement(const ShownResults& results) {
  return QStringLiteral(
             "Calculado: iluminancia %1 lux; diámetro %2 metros; área %3 metros cuadrados; "
             "lado del cuadrado %4 metros; intensidad %5 candelas")
      .arg(results.illuminance, results.diameter, results.area, results.side,
           results.intensity);
}

}  // namespace conolux
