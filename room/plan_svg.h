// SPDX-License-Identifier: GPL-3.0-or-later
// The plan of a grid of lamps as an SVG picture: the room seen from above,
// the measured zone split into one cell per point, each coloured by its lux
// (with the value written in when the cell has room for it), the lamps, and
// a legend from the least lux to the most. People read a plan at a glance
// where a column of numbers needs study.
#pragma once

#include <string>
#include <string_view>

#include "room/grid.h"

namespace conolux::room {

// The most points a plan draws; a room beyond it is refused rather than drawn
// as an unreadable picture of many megabytes.
inline constexpr int kMaxPlanPoints = 40000;

// Throws RoomError when `points` are more than a plan draws: a check a run
// can make before it lights the grid.
void CheckPlanFits(const PointGrid& points);

// The whole SVG document for `answer`; `lamp` names the lamp in the title,
// e.g. "4000 lm, 120°" or a file's name. Numbers are written with
// `separator`. Throws RoomError when the grid has more than kMaxPlanPoints
// points. A pure function: the same answer gives the same bytes.
std::string GridPlanSvg(const GridAnswer& answer, std::string_view lamp, char separator);

}  // namespace conolux::room
