// SPDX-License-Identifier: GPL-3.0-or-later
// conolux-calc --room, --aim and --grid: the questions after one lamp. How
// many luminaires a room needs, what a tilted spot gives on its plane, and how
// evenly a grid of lamps lights a room.
#pragma once

#include "cli/options.h"

namespace conolux::cli {

// Each prints its "name: value" lines, or nothing and one message on standard
// error for a request with no answer (exit 1).
int RunRoom(const Request& request);
int RunAim(const Request& request);
int RunGrid(const Request& request);

}  // namespace conolux::cli
