// SPDX-License-Identifier: GPL-3.0-or-later
// A grid of identical lamps aimed straight down, one at the centre of each of
// NX × NY equal cells of the room, and the direct light it puts on a grid of
// points over the work plane: its mean, its least value and the uniformity
// U0 = least / mean. Light off the walls and ceiling is not counted, so a
// real room has somewhat more; the maintenance factor is.
//
// The points are the ones a check of an installation measures: the work
// plane less a band of 0.5 m at the walls, a step of at most
// p = 0.2 × 5^log10(d) with d the zone's longer side, ⌈side / p⌉ points a
// side at the centres of equal cells. The 8 × 6 m office: a 7 × 5 m zone,
// p = 0.779 m, 9 × 7 points.
#pragma once

#include <string_view>
#include <vector>

#include "lamp/photometry.h"
#include "room/entries.h"

namespace conolux::room {

inline constexpr double kWallBand = 0.5;             // metres left out at each wall
inline constexpr double kMaxLamps = 10000;           // NX × NY
inline constexpr double kMaxPoints = 1000000;        // points of the grid
inline constexpr double kMaxLampPoints = 100000000;  // lamps × points: the run's work

struct GridInput {
  double length = 0, width = 0;         // the room, metres; the lamps' C0 runs along its length
  double height = 0;                    // the lamps above the floor, metres
  int lampsAlong = 0, lampsAcross = 0;  // NX along the length, NY across
  double workPlane = 0.8;               // metres above the floor
  double maintenance = 0.8;             // FM, from 0 (excluded) to 1
};

// Reads LENGTH WIDTH HEIGHT NX NY and the two options (empty for the
// defaults) into a GridInput; throws EConvertError for a text that is no
// number, RoomError for NX or NY not a whole number from 1.
GridInput ReadGridInput(std::string_view length, std::string_view width, std::string_view height,
                        std::string_view lampsAlong, std::string_view lampsAcross,
                        std::string_view workPlane, std::string_view maintenance, char separator);

// How many points: pointsAlong × pointsAcross, at most `step` apart.
struct PointGrid {
  int pointsAlong = 0, pointsAcross = 0;
  double step = 0;  // p, the greatest step the rule allows
};

// The points for `input`, after every check that needs no lamp: sizes above
// 0 and at most 1e15, the room more than 1 m each way, the work plane from 0
// to below the lamps, FM in (0, 1], at most kMaxLamps lamps, kMaxPoints
// points and kMaxLampPoints lamps × points. Throws RoomError naming the
// first that fails, before anything is allocated.
PointGrid PlacePoints(const GridInput& input);

// The calculator's cone: `intensity` candelas within `halfAngle` of the
// axis, nothing outside.
struct UniformCone {
  double intensity = 0;     // the calculator's, as it stores it
  double tanHalfAngle = 0;  // tan(θ/2), θ in (0°, 180°)
};

// The cone of FLUX ANGLE as the calculator sees it; throws EConvertError for
// a text that is no number, RoomError for a flux not above 0 or an angle
// outside (0, 180).
UniformCone ReadCone(std::string_view flux, std::string_view angle, char separator);

struct GridAnswer {
  GridInput input;
  PointGrid points;
  // Metres from the room's corner along its length (x) and across it (y).
  std::vector<double> pointX, pointY, lampX, lampY;
  // lux[j * pointsAlong + i] at (pointX[i], pointY[j]).
  std::vector<double> lux;
  double mean = 0, least = 0, most = 0;
  double uniformity = 0;  // least / mean; 0 where no light falls
};

// The lux at every point from NX × NY cones.
GridAnswer LightGrid(const GridInput& input, const UniformCone& cone);

// The lux at every point from NX × NY luminaires of a photometric file, each
// with its C0 plane along the room's length.
GridAnswer LightGrid(const GridInput& input, const lamp::Photometry& luminaire);

// The answer as conolux-calc --grid prints it: puntos "9 x 7", lux medios,
// lux minimos, uniformidad.
NamedTexts GridTexts(const GridAnswer& answer, char separator);

}  // namespace conolux::room
