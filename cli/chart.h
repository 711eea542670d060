// SPDX-License-Identifier: GPL-3.0-or-later
// conolux-calc --chart: the beam chart of a lamp, as printed on lamp boxes and
// datasheets; the table on standard output and, if asked, an SVG picture.
#pragma once

#include <string_view>

namespace conolux::cli {

// Largest --to: beyond it the picture's lines could no longer be read.
inline constexpr int kMaxChartMetres = 100;

// FLUX ANGLE at 1, 2, ... `to` metres; `svgPath` empty for no picture.
int RunChart(std::string_view flux, std::string_view angle, std::string_view to,
             std::string_view svgPath, char separator);

}  // namespace conolux::cli
