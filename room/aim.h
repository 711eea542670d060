// SPDX-License-Identifier: GPL-3.0-or-later
// A spot aimed at a plane (a floor, a wall, a picture) with its axis tilted
// from the plane's perpendicular: the lit ellipse and the lux on it. The cone
// is the calculator's, with its intensity and its diameter.
#pragma once

#include <string_view>

#include "room/entries.h"

namespace conolux::room {

struct AimEntryTexts {
  std::string_view flux;      // lumen
  std::string_view angle;     // degrees, full opening of the beam, in (0, 180)
  std::string_view distance;  // metres from the lamp to the plane, H
  std::string_view tilt;      // degrees of the axis from the perpendicular, α
};

// The answer as conolux-calc --aim prints it:
//   distancia eje  H / cos α, the lamp to the plane along the axis
//   cerca, lejos   H·tan(α ∓ θ/2): the ellipse's ends, from the foot of the
//                  perpendicular; negative past it
//   ancho          the calculator's diameter at the axis distance (its text
//                  as shown), the ellipse's width where the axis meets it
//   lux eje        the calculator's intensity × cos³α / H²
//   lux cerca, lux lejos  the same at the ellipse's ends, cos³(α ∓ θ/2)
// Throws EConvertError for an entry that is no number and RoomError for a
// request with no answer, e.g. a beam that does not close on the plane
// (α + θ/2 of 90° or more).
//   AimTexts({"450", "36", "0.7", "60"}, '.') ->
//     distancia eje 1.400, cerca 0.630, lejos 3.293, ancho 0.910,
//     lux eje 373.295, lux cerca 1225.178, lux lejos 26.843
NamedTexts AimTexts(const AimEntryTexts& entries, char separator);

}  // namespace conolux::room
