// SPDX-License-Identifier: GPL-3.0-or-later
// conolux-calc --lamp: the figures of a luminaire read from its photometric
// file (IES or EULUMDAT), the light at a distance, the beam chart and the
// polar curve.
#pragma once

#include <string_view>

namespace conolux::cli {

struct LampRequest {
  std::string_view file;
  bool atDistance = false;    // DISTANCE given
  std::string_view distance;
  bool chart = false;         // the beam chart instead of the figures
  std::string_view chartTo;   // --to METRES with the chart; empty for 5
  std::string_view polarSvg;  // --polar FILE; empty for no picture
};

int RunLamp(const LampRequest& request, char separator);

}  // namespace conolux::cli
