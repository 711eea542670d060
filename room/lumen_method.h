// SPDX-License-Identifier: GPL-3.0-or-later
// The lumen method: how many identical luminaires give a room its maintained
// mean illuminance, counting the light that reaches the work plane directly
// and by the walls and ceiling, through the utilisation factor.
#pragma once

#include <optional>

#include "room/entries.h"

namespace conolux::room {

struct RoomInput {
  double length = 0, width = 0;       // the room's floor, metres
  double height = 0;                  // the luminaires above the floor, metres
  double lux = 0;                     // the maintained mean illuminance asked for
  double flux = 0;                    // lumen of each luminaire
  double workPlane = 0.8;             // the work plane above the floor, metres
  double maintenance = 0.8;           // FM, from 0 (excluded) to 1
  std::optional<double> utilisation;  // FU from the maker's table, or none
};

struct RoomAnswer {
  double index = 0;           // K = L·W / (h·(L + W)), h = height − work plane
  double utilisation = 0;     // FU, from the table unless given
  double totalFlux = 0;       // lux·S / (FU·FM), lumen
  double luminaires = 0;      // the next whole number of luminaires
  double meanLux = 0;         // with that many
  int along = 0, across = 0;  // a grid for them, closest to the room's shape
  double gridMeanLux = 0;     // with along × across
};

// The room indices of the utilisation table, and its factors: direct light
// (LED panels and downlights), ceiling 0.7, walls 0.5, floor 0.2.
inline constexpr int kUtilisationRows = 10;
inline constexpr double kTableIndex[kUtilisationRows] = {0.6, 0.8, 1.0, 1.25, 1.5,
                                                         2.0, 2.5, 3.0, 4.0,  5.0};
inline constexpr double kTableFactor[kUtilisationRows] = {0.45, 0.52, 0.58, 0.63, 0.67,
                                                          0.72, 0.76, 0.79, 0.83, 0.85};

// The luminaires beyond which no grid is suggested: the grid mode's limit.
inline constexpr double kMaxGridLamps = 10000;
// The luminaires beyond which a count is no answer: above 2^53 a double no
// longer holds every whole number.
inline constexpr double kMaxLuminaires = 1e15;

// FU for the room index K, linear between the table's neighbouring rows;
// nothing off the table (below 0.6, above 5.0), where a straight line would
// be a guess:
//   TableUtilisation(1.7142857142857142) -> 0.69142857142857139
//   TableUtilisation(0.5) -> nullopt
std::optional<double> TableUtilisation(double index);

// The answer for `input`; throws RoomError for a request with none (sizes or
// fluxes not above 0, the work plane at or above the luminaires, a factor
// outside (0, 1], K off the table with no maker's factor, a count beyond
// kMaxLuminaires).
//   8 × 6 m, luminaires at 2.8 m, 500 lx, 4000 lm ->
//     K 1.714, FU 0.6914, 43388.430 lm, 11 luminaires, 507.048 lx,
//     grid 4 × 3, 553.143 lx
// `separator` writes the numbers a refusal quotes, such as K.
RoomAnswer LumenMethod(const RoomInput& input, char separator);

// The answer as the lines conolux-calc --room prints: indice, fu (four
// decimals), flujo total, luminarias, lux medios, then the suggested grid
// (cuadricula "4 x 3", lux cuadricula) when it has at most kMaxGridLamps.
NamedTexts RoomTexts(const RoomAnswer& answer, char separator);

}  // namespace conolux::room
