// SPDX-License-Identifier: GPL-3.0-or-later
// The command line of conolux-calc: the usage text, and the arguments read
// into the one request they make.
#pragma once

#include <string_view>
#include <vector>

namespace conolux::cli {

enum class Mode {
  Help, Single, Feet, Batch, SolveFlux, SolveDistance, Chart, Room, Aim, Grid, Lamp, LampChart
};

struct Request {
  Mode mode = Mode::Single;
  // The entries in the order typed: FLUX ANGLE DISTANCE, LUX ANGLE DISTANCE,
  // LUX FLUX ANGLE or FLUX ANGLE as the mode takes them; none for --batch;
  // LENGTH WIDTH HEIGHT LUX FLUX for --room, FLUX ANGLE DISTANCE TILT for
  // --aim, LENGTH WIDTH HEIGHT NX NY and FLUX ANGLE (without --lamp) for
  // --grid; the optional DISTANCE for --lamp.
  std::vector<std::string_view> entries;
  char separator = '.';       // --separator, or the locale's
  std::string_view chartTo;   // --to METRES; empty for the default
  std::string_view chartSvg;  // --svg FILE (--chart, --grid); empty for no picture
  // --room and --grid options, empty when not given: --work-plane METRES,
  // --mf FACTOR, --uf FACTOR (--room), --lamp FILE (--grid, --lamp).
  std::string_view workPlane, maintenance, utilisation, lampFile;
  std::string_view polarSvg;  // --polar SVG (--lamp); empty for no picture
};

struct ParsedOptions {
  Request request;
  // What is wrong with the command line, e.g. "expected FLUX ANGLE
  // DISTANCE"; null when the request stands.
  const char* usageError = nullptr;
};

// Reads the arguments; the first problem found is the one reported. Options
// may come anywhere; "--" ends them, so that what follows is an entry even if
// it starts with "--". A negative number is an entry, not an option.
//   conolux-calc --separator , 1500 36,5 2,75  -> Single {"1500", "36,5", "2,75"}, ','
//   conolux-calc --chart 800 24 --to 12        -> Chart {"800", "24"}, to "12"
//   conolux-calc --batch 1 2 3                 -> "--batch reads its entries from standard input"
//   conolux-calc --grid 8 6 2.8 4 3 --lamp p.ies -> Grid {"8", "6", "2.8", "4", "3"}, lamp "p.ies"
//   conolux-calc --lamp foco.ies 3 --polar p.svg -> Lamp {"3"}, file "foco.ies", polar "p.svg"
// The separator is the locale's (LC_NUMERIC) unless --separator gives one.
ParsedOptions ParseOptions(int argc, char** argv);

// Prints the usage text on standard output; returns 0, or kExitFailure with
// the message when it cannot be written.
int PrintUsage();

// Prints "conolux-calc: <problem>" and the usage text on standard error;
// returns kExitUsage.
int UsageError(const char* problem);

}  // namespace conolux::cli
