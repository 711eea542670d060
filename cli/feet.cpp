// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/feet.h"

#include <string>

#include "calc/exception.h"
#include "calc/extended.h"
#include "calc/feet.h"
#include "calc/illumination.h"
#include "calc/result_number.h"
#include "cli/output.h"

namespace conolux::cli {

int RunFeet(std::string_view flux, std::string_view angle, std::string_view feet, char separator) {
  const std::string metres = FeetToMetresText(feet, separator);
  Output out;
  StoredQuantities q{};
  const auto converted = [&](const char* name, Extended value, DisplayPattern pattern) {
    out.AppendNamed(name, FormatResultNumber(value, pattern, separator));
  };
  try {
    // Each length and area is turned into feet from the value the
    // calculation holds, and rounded once, for display; a metre figure
    // rounded for display and then converted would be rounded twice.
    Calculate(
        {flux, angle, metres}, separator,
        [&](ResultField field, std::string_view text) {
          switch (field) {
            case ResultField::Diameter:
              converted("diametro", MetresToFeet(Extended(q.radius) * Extended(2)),
                        kPatternThreeDecimals);
              break;
            case ResultField::Area:
              converted("area", SquareMetresToSquareFeet(Extended(q.area)), kPatternThreeDecimals);
              break;
            case ResultField::Side:
              converted("lado", MetresToFeet(Extended(q.side)), kPatternSide);
              break;
            case ResultField::Intensity:
              out.AppendNamed("candelas", text);
              break;
            case ResultField::Illuminance:
              out.AppendNamed("lux", text);
              converted("footcandles", LuxToFootCandles(Extended(q.illuminance)),
                        kPatternThreeDecimals);
              break;
          }
        },
        [&](const std::string& report) { ReportMathError(out, report); }, &q);
  } catch (const Exception& failure) {
    // A distance that is not a number is named as typed: it reached the
    // calculation unchanged.
    return Finish(out, ReportStop(out, failure));
  }
  return Finish(out, 0);
}

}  // namespace conolux::cli
