// SPDX-License-Identifier: GPL-3.0-or-later
#include "room/lumen_method.h"

#include <cmath>
#include <string>

#include "calc/result_number.h"
#include "room/room_error.h"

namespace conolux::room {
namespace {

// FU is shown to four decimals, as the documents write it (0,6914).
constexpr DisplayPattern kPatternFactor{4, 4};

void CheckFactor(double value, const char* what) {
  if (!(value > 0 && value <= 1)) {
    throw RoomError(std::string(what) + " must be more than 0 and at most 1");
  }
}

}  // namespace

std::optional<double> TableUtilisation(double index) {
  if (!(index >= kTableIndex[0] && index <= kTableIndex[kUtilisationRows - 1])) {
    return std::nullopt;
  }
  int row = 0;
  while (row + 2 < kUtilisationRows && index > kTableIndex[row + 1]) ++row;
  const double k0 = kTableIndex[row], k1 = kTableIndex[row + 1];
  const double f0 = kTableFactor[row], f1 = kTableFactor[row + 1];
  return f0 + (f1 - f0) * (index - k0) / (k1 - k0);
}

RoomAnswer LumenMethod(const RoomInput& input, char separator) {
  CheckPositive(input.length, "the length");
  CheckPositive(input.width, "the width");
  CheckPositive(input.height, "the height");
  CheckPositive(input.lux, "the illuminance");
  CheckPositive(input.flux, "the flux");
  if (!(input.workPlane >= 0)) throw RoomError("the work plane must be 0 or more");
  if (!(input.workPlane < input.height)) {
    throw RoomError("the work plane must be below the luminaires");
  }
  CheckFactor(input.maintenance, "the maintenance factor");
  if (input.utilisation) CheckFactor(*input.utilisation, "the utilisation factor");

  RoomAnswer answer;
  const double area = input.length * input.width;
  const double h = input.height - input.workPlane;
  answer.index = area / (h * (input.length + input.width));
  if (input.utilisation) {
    answer.utilisation = *input.utilisation;
  } else if (const auto factor = TableUtilisation(answer.index)) {
    answer.utilisation = *factor;
  } else {
    throw RoomError("the room index K is " +
                    FormatResultNumber(answer.index, kPatternThreeDecimals, separator) +
                    ", off the utilisation table (0.6 to 5.0): give the maker's factor "
                    "for it with --uf");
  }

  answer.totalFlux = input.lux * area / (answer.utilisation * input.maintenance);
  answer.luminaires = std::ceil(answer.totalFlux / input.flux);
  if (!(answer.luminaires <= kMaxLuminaires)) {
    throw RoomError("the room needs more than 1e15 luminaires");
  }
  // In the order the documents and the worksheet write it: N·Φ·FU·FM / S.
  const auto meanLux = [&](double luminaires) {
    return luminaires * input.flux * answer.utilisation * input.maintenance / area;
  };
  answer.meanLux = meanLux(answer.luminaires);

  // Rows and columns in the room's proportions, so that the spacing is about
  // the same both ways; never more along than there are luminaires, which a
  // long corridor would otherwise ask for.
  if (answer.luminaires <= kMaxGridLamps) {
    const double along = std::round(std::sqrt(answer.luminaires * input.length / input.width));
    answer.along = static_cast<int>(std::fmax(1, std::fmin(along, answer.luminaires)));
    answer.across = static_cast<int>(std::ceil(answer.luminaires / answer.along));
    answer.gridMeanLux = meanLux(static_cast<double>(answer.along) * answer.across);
  }
  return answer;
}

NamedTexts RoomTexts(const RoomAnswer& answer, char separator) {
  NamedTexts texts = {
      {"indice", Fixed3(answer.index, separator)},
      {"fu", FormatResultNumber(answer.utilisation, kPatternFactor, separator)},
      {"flujo total", Fixed3(answer.totalFlux, separator)},
      {"luminarias", WholeNumber(answer.luminaires)},
      {"lux medios", Fixed3(answer.meanLux, separator)},
  };
  if (answer.along > 0) {
    texts.push_back(
        {"cuadricula", std::to_string(answer.along) + " x " + std::to_string(answer.across)});
    texts.push_back({"lux cuadricula", Fixed3(answer.gridMeanLux, separator)});
  }
  return texts;
}

}  // namespace conolux::room
