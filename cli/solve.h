// SPDX-License-Identifier: GPL-3.0-or-later
// conolux-calc --solve-flux and --solve-distance: the beam calculation run
// backwards, answered to the thousandth that the forward calculation confirms.
#pragma once

#include <string_view>

namespace conolux::cli {

// LUX ANGLE DISTANCE -> the least flux, in thousandths of a lumen, whose
// forward calculation shows at least LUX at the centre.
int RunSolveFlux(std::string_view lux, std::string_view angle, std::string_view distance,
                 char separator);

// LUX FLUX ANGLE -> the greatest distance, in millimetres, at which the
// forward calculation still shows at least LUX.
int RunSolveDistance(std::string_view lux, std::string_view flux, std::string_view angle,
                     char separator);

}  // namespace conolux::cli
