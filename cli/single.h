// SPDX-License-Identifier: GPL-3.0-or-later
// conolux-calc FLUX ANGLE DISTANCE: the five results, one "name: value" line
// each, as the window shows them.
#pragma once

#include "calc/illumination.h"
#include "cli/output.h"

namespace conolux::cli {

// Appends the five results of `entries` to `out`, "diametro: 2.755" ...
// "lux: 9.129"; a math error is reported on standard error in its place
// among them, and a failure stops the lines there. Returns the exit code so
// far: 0, or kExitFailure after a failure.
int AppendResults(Output& out, const EntryTexts& entries, char separator);

// The whole run of single mode; returns the exit code.
int RunSingle(const EntryTexts& entries, char separator);

}  // namespace conolux::cli
