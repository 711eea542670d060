// SPDX-License-Identifier: GPL-3.0-or-later
#include "room/aim.h"

#include <string>

#include "calc/double_functions.h"
#include "calc/illumination.h"
#include "room/room_error.h"

namespace conolux::room {
namespace {

namespace cr = correctly_rounded;

constexpr double kPi = 3.141592653589793;

double Radians(double degrees) { return degrees * kPi / 180; }

}  // namespace

NamedTexts AimTexts(const AimEntryTexts& entries, char separator) {
  const double flux = ReadEntry(entries.flux, separator);
  const double angle = ReadEntry(entries.angle, separator);
  const double distance = ReadEntry(entries.distance, separator);
  const double tilt = ReadEntry(entries.tilt, separator);
  CheckPositive(flux, "the flux");
  if (!(angle > 0 && angle < 180)) {
    throw RoomError("the beam angle must be more than 0 and less than 180 degrees");
  }
  CheckPositive(distance, "the distance");
  if (!(tilt >= 0 && tilt < 90)) {
    throw RoomError("the tilt must be from 0 to less than 90 degrees");
  }
  const double nearAngle = tilt - angle / 2, farAngle = tilt + angle / 2;
  if (!(farAngle < 90)) {
    throw RoomError(
        "the beam does not close on the plane: TILT + ANGLE/2 must be less than "
        "90 degrees");
  }

  // The width comes from the calculator itself, at the axis distance as this
  // answer shows it: `conolux-calc FLUX ANGLE <distancia eje>` gives the same.
  const std::string axis = Fixed3(distance / cr::Cos(Radians(tilt)), separator);
  std::string width;
  StoredQuantities stored{};
  Calculate(
      {entries.flux, entries.angle, axis}, separator,
      [&](ResultField field, std::string_view text) {
        if (field == ResultField::Diameter) width = text;
      },
      nullptr, &stored);

  // E = I·cos γ / D² with D = H / cos γ, γ from the perpendicular.
  const auto luxAt = [&](double degrees) {
    const double c = cr::Cos(Radians(degrees));
    return stored.intensity * (c * c * c) / (distance * distance);
  };
  return {
      {"distancia eje", axis},
      {"cerca", Fixed3(distance * cr::Tan(Radians(nearAngle)), separator)},
      {"lejos", Fixed3(distance * cr::Tan(Radians(farAngle)), separator)},
      {"ancho", width},
      {"lux eje", Fixed3(luxAt(tilt), separator)},
      {"lux cerca", Fixed3(luxAt(nearAngle), separator)},
      {"lux lejos", Fixed3(luxAt(farAngle), separator)},
  };
}

}  // namespace conolux::room
