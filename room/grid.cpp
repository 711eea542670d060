// SPDX-License-Identifier: GPL-3.0-or-later
#include "room/grid.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "calc/double_functions.h"
#include "calc/illumination.h"
#include "room/room_error.h"

namespace conolux::room {
namespace {

namespace cr = correctly_rounded;

constexpr double kPi = 3.141592653589793;

int ReadCount(std::string_view text, char separator) {
  const double count = ReadEntry(text, separator);
  if (!(count >= 1 && count <= kMaxLamps) || count != std::floor(count)) {
    throw RoomError("NX and NY must be whole numbers from 1 to 10000");
  }
  return static_cast<int>(count);
}

// The centres of `count` equal cells over `extent` metres, from `start`.
std::vector<double> Centres(double start, double extent, int count) {
  std::vector<double> centres(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) centres[i] = start + extent * (i + 0.5) / count;
  return centres;
}

// The lux at every point of `answer` from a lamp at every lamp place, direct
// light only: E = I·cos γ / d² = I·h / d³, d from the lamp to the point, h
// its height above the work plane. `intensity(dx, dy, r2)` gives the
// candelas towards a point dx along and dy across from the lamp, r2 = dx² +
// dy² the square of its distance from the lamp's foot. The sums run in one
// fixed order, so every build adds the same numbers the same way.
template <typename Intensity>
void Light(GridAnswer& answer, const Intensity& intensity) {
  const GridInput& input = answer.input;
  const double h = input.height - input.workPlane;
  const double h2 = h * h;
  answer.lux.assign(answer.pointX.size() * answer.pointY.size(), 0);
  std::size_t at = 0;
  for (const double y : answer.pointY) {
    for (const double x : answer.pointX) {
      double sum = 0;
      for (const double ly : answer.lampY) {
        const double dy = y - ly;
        for (const double lx : answer.lampX) {
          const double dx = x - lx;
          const double r2 = dx * dx + dy * dy;
          const double candelas = intensity(dx, dy, r2);
          if (candelas != 0) {
            const double d2 = r2 + h2;
            sum += candelas * h / (d2 * std::sqrt(d2));
          }
        }
      }
      answer.lux[at++] = sum * input.maintenance;
    }
  }
  double total = 0;
  answer.least = answer.lux[0];
  answer.most = answer.lux[0];
  for (const double lux : answer.lux) {
    total += lux;
    answer.least = std::min(answer.least, lux);
    answer.most = std::max(answer.most, lux);
  }
  answer.mean = total / static_cast<double>(answer.lux.size());
  answer.uniformity = answer.mean > 0 ? answer.least / answer.mean : 0;
}

GridAnswer PlaceLampsAndPoints(const GridInput& input) {
  GridAnswer answer;
  answer.input = input;
  answer.points = PlacePoints(input);
  answer.lampX = Centres(0, input.length, input.lampsAlong);
  answer.lampY = Centres(0, input.width, input.lampsAcross);
  answer.pointX = Centres(kWallBand, input.length - 2 * kWallBand, answer.points.pointsAlong);
  answer.pointY = Centres(kWallBand, input.width - 2 * kWallBand, answer.points.pointsAcross);
  return answer;
}

}  // namespace

GridInput ReadGridInput(std::string_view length, std::string_view width, std::string_view height,
                        std::string_view lampsAlong, std::string_view lampsAcross,
                        std::string_view workPlane, std::string_view maintenance, char separator) {
  GridInput input;
  input.length = ReadEntry(length, separator);
  input.width = ReadEntry(width, separator);
  input.height = ReadEntry(height, separator);
  input.lampsAlong = ReadCount(lampsAlong, separator);
  input.lampsAcross = ReadCount(lampsAcross, separator);
  if (!workPlane.empty()) input.workPlane = ReadEntry(workPlane, separator);
  if (!maintenance.empty()) input.maintenance = ReadEntry(maintenance, separator);
  return input;
}

PointGrid PlacePoints(const GridInput& input) {
  CheckPositive(input.length, "the length");
  CheckPositive(input.width, "the width");
  CheckPositive(input.height, "the height");
  if (!(input.length > 2 * kWallBand && input.width > 2 * kWallBand)) {
    throw RoomError(
        "the room must be more than 1 m each way: the points leave out 0.5 m "
        "at the walls");
  }
  if (!(input.workPlane >= 0)) throw RoomError("the work plane must be 0 or more");
  if (!(input.workPlane < input.height)) {
    throw RoomError("the work plane must be below the lamps");
  }
  if (!(input.maintenance > 0 && input.maintenance <= 1)) {
    throw RoomError("the maintenance factor must be more than 0 and at most 1");
  }
  const double lamps = static_cast<double>(input.lampsAlong) * input.lampsAcross;
  if (!(input.lampsAlong >= 1 && input.lampsAcross >= 1 && lamps <= kMaxLamps)) {
    throw RoomError("the grid may have at most 10000 lamps");
  }

  const double zoneLength = input.length - 2 * kWallBand;
  const double zoneWidth = input.width - 2 * kWallBand;
  PointGrid points;
  points.step = 0.2 * cr::Pow(5, cr::Log10(std::max(zoneLength, zoneWidth)));
  // Counted in doubles, so that a room of 1e15 m is refused rather than
  // overflowing an int.
  const double along = std::ceil(zoneLength / points.step);
  const double across = std::ceil(zoneWidth / points.step);
  if (!(along * across <= kMaxPoints)) {
    throw RoomError("the room would take more than 1000000 points");
  }
  if (!(along * across * lamps <= kMaxLampPoints)) {
    throw RoomError("lamps times points must be at most 100000000");
  }
  points.pointsAlong = static_cast<int>(along);
  points.pointsAcross = static_cast<int>(across);
  return points;
}

UniformCone ReadCone(std::string_view flux, std::string_view angle, char separator) {
  CheckPositive(ReadEntry(flux, separator), "the flux");
  const double degrees = ReadEntry(angle, separator);
  if (!(degrees > 0 && degrees < 180)) {
    throw RoomError("the beam angle must be more than 0 and less than 180 degrees");
  }
  StoredQuantities stored{};
  Calculate(
      {flux, angle, "1"}, separator, [](ResultField, std::string_view) {}, nullptr, &stored);
  return {stored.intensity, cr::Tan(degrees / 2 * kPi / 180)};
}

GridAnswer LightGrid(const GridInput& input, const UniformCone& cone) {
  GridAnswer answer = PlaceLampsAndPoints(input);
  const double h = input.height - input.workPlane;
  // Inside the cone where r ≤ h·tan(θ/2), its edge included.
  const double reach = h * cone.tanHalfAngle;
  const double reach2 = reach * reach;
  Light(answer, [&](double, double, double r2) { return r2 <= reach2 ? cone.intensity : 0.0; });
  return answer;
}

GridAnswer LightGrid(const GridInput& input, const lamp::Photometry& luminaire) {
  GridAnswer answer = PlaceLampsAndPoints(input);
  const double h = input.height - input.workPlane;
  const double degrees = 180 / kPi;
  // One plane stands for all: no need for the angle about the axis.
  const bool rotational = luminaire.planes.size() == 1;
  Light(answer, [&](double dx, double dy, double r2) {
    const double c = rotational ? 0 : cr::Atan2(dy, dx) * degrees;
    return lamp::Intensity(luminaire, c, cr::Atan2(std::sqrt(r2), h) * degrees);
  });
  return answer;
}

NamedTexts GridTexts(const GridAnswer& answer, char separator) {
  return {
      {"puntos", std::to_string(answer.points.pointsAlong) + " x " +
                     std::to_string(answer.points.pointsAcross)},
      {"lux medios", Fixed3(answer.mean, separator)},
      {"lux minimos", Fixed3(answer.least, separator)},
      {"uniformidad", Fixed3(answer.uniformity, separator)},
  };
}

}  // namespace conolux::room
