// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/options.h"

#include <cstdio>

#include "calc/decimal_separator.h"
#include "cli/output.h"

namespace conolux::cli {
namespace {

const char kUsage[] =
    "usage: conolux-calc [--separator C] FLUX ANGLE DISTANCE\n"
    "       conolux-calc --feet [--separator C] FLUX ANGLE DISTANCE\n"
    "       conolux-calc --batch [--separator C]\n"
    "       conolux-calc --solve-flux [--separator C] LUX ANGLE DISTANCE\n"
    "       conolux-calc --solve-distance [--separator C] LUX FLUX ANGLE\n"
    "       conolux-calc --chart [--separator C] [--to METRES] [--svg FILE]\n"
    "                    FLUX ANGLE\n"
    "       conolux-calc --room [--work-plane P] [--mf M] [--uf U] [--separator C]\n"
    "                    LENGTH WIDTH HEIGHT LUX FLUX\n"
    "       conolux-calc --aim [--separator C] FLUX ANGLE DISTANCE TILT\n"
    "       conolux-calc --grid [--work-plane P] [--mf M] [--svg FILE] [--separator C]\n"
    "                    LENGTH WIDTH HEIGHT NX NY (FLUX ANGLE | --lamp FILE)\n"
    "       conolux-calc --lamp FILE [--separator C] [--polar SVG] [DISTANCE]\n"
    "       conolux-calc --lamp FILE --chart [--separator C] [--to METRES]\n"
    "\n"
    "FLUX in lumen, ANGLE (full beam opening) in degrees, DISTANCE in metres.\n"
    "Prints the diameter and area of the lit circle, the side of the square of\n"
    "equal area, the intensity in candelas and the illuminance in lux.\n"
    "With --batch, reads FLUX<TAB>ANGLE<TAB>DISTANCE lines from standard input and\n"
    "writes one line of TAB-separated results for each; a failure ends its line\n"
    "with a field \"!\" followed by the message; a line longer than 1 MiB gets\n"
    "that field alone. Control characters and line separators in messages are\n"
    "written as escapes (\\r, \\x00, \\u2028...), so each line stays one line.\n"
    "C is the decimal separator (one character, e.g. ','); by default the\n"
    "locale's (LC_NUMERIC).\n"
    "With --feet, DISTANCE is in feet (1 ft = 0.3048 m); diametro and lado are in\n"
    "feet, area in square feet, and footcandles (1 fc = 10.7639 lx) follow lux.\n"
    "With --solve-flux, prints \"lumen: X\", the least flux (to the thousandth)\n"
    "whose calculation shows at least LUX lux, then the five results with it.\n"
    "With --solve-distance, prints \"distancia: X\", the greatest distance (to the\n"
    "millimetre) that still shows at least LUX lux, then the five results there.\n"
    "A request with no answer ends with a message and exit 1: LUX, FLUX or\n"
    "DISTANCE not above 0, ANGLE not between 0 and 360, a lamp too weak for LUX\n"
    "even at 1 mm, or an answer beyond 4611686018427387.904 lumen or metres.\n"
    "With --chart, prints the beam chart: a header line, then for 1, 2, ... METRES\n"
    "(5 by default, at most 100) the distance, the diameter and the lux, TAB-\n"
    "separated, as single mode computes them; --svg also draws it into FILE.\n"
    "With --room, the lumen method for a LENGTH x WIDTH m room lit to LUX by\n"
    "luminaires of FLUX lm at HEIGHT m above the floor: the room index K, the\n"
    "utilisation factor (from the table for direct light, K 0.6 to 5.0, or U),\n"
    "the total flux, the luminaires needed, their mean lux, and a grid for them.\n"
    "P is the work plane's height (0.8 m by default), M the maintenance factor\n"
    "(0.8 by default).\n"
    "With --aim, a lamp DISTANCE m from a plane, its axis TILT degrees from the\n"
    "plane's perpendicular: the axis length, the near and far ends of the lit\n"
    "ellipse from the foot of the perpendicular, its width on the axis, and the\n"
    "lux on the axis and at both ends.\n"
    "With --grid, NX x NY lamps at the centres of equal cells of the room, aimed\n"
    "down: a uniform cone of FLUX lm and ANGLE degrees, or the lamp of an IES or\n"
    "EULUMDAT FILE; direct light only, times M, on a grid of points over the\n"
    "work plane 0.5 m in from the walls. Prints the points, the mean and least\n"
    "lux and the uniformity (least / mean); --svg draws the plan into FILE.\n"
    "With --lamp alone, reads the luminaire's photometric file (IES LM-63 or\n"
    "EULUMDAT) and prints its flux (lm), peak intensity (cd), and beam and field\n"
    "angles (degrees, where the intensity falls to 50 % and 10 % of the peak) in\n"
    "the C0-C180 plane, and in the C90-C270 plane when they differ; with\n"
    "DISTANCE, also the lux straight below and the beam's diameter there. With\n"
    "--chart, the beam chart from the file; --polar draws the polar curve into SVG.\n";

// ASCII punctuation, whatever the locale: a letter as the separator would
// make "1a5" a number and "1.5" not, which nobody asks for on purpose.
bool IsPunctuation(char c) {
  const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
  return c > ' ' && c < 0x7F && !letter && !(c >= '0' && c <= '9');
}

// What the arguments asked for, before the modes are checked against each
// other.
struct Flags {
  bool batch = false, feet = false, chart = false;
  const char* solve = nullptr;  // "--solve-flux" or "--solve-distance"
  const char* to = nullptr;
  const char* svg = nullptr;
  const char* room = nullptr;  // "--room", "--aim" or "--grid"
  const char* workPlane = nullptr;
  const char* mf = nullptr;
  const char* uf = nullptr;
  const char* lamp = nullptr;
  const char* polar = nullptr;
};

// Whether an option that takes a value was on the command line.
bool Given(const char* value) { return value != nullptr; }

// Picks --room, --aim or --grid with their options, or names the first
// problem.
const char* ChooseRoomMode(const Flags& flags, Request& request) {
  const std::string_view tool = flags.room;
  if (flags.batch || flags.solve != nullptr || flags.feet || flags.chart) {
    return "--room, --aim and --grid each go alone with their options";
  }
  if (Given(flags.to)) return "--to goes with --chart";
  if (Given(flags.polar)) return "--polar goes with --lamp FILE alone";
  const std::size_t entries = request.entries.size();
  if (tool == "--room") {
    if (Given(flags.svg) || Given(flags.lamp)) return "--svg and --lamp go with --grid";
    if (entries != 5) return "expected --room LENGTH WIDTH HEIGHT LUX FLUX";
    request.mode = Mode::Room;
  } else if (tool == "--aim") {
    if (Given(flags.workPlane) || Given(flags.mf) || Given(flags.uf) || Given(flags.svg) ||
        Given(flags.lamp)) {
      return "--aim takes no option but --separator";
    }
    if (entries != 4) return "expected --aim FLUX ANGLE DISTANCE TILT";
    request.mode = Mode::Aim;
  } else {
    if (Given(flags.uf)) return "--uf goes with --room";
    if (entries != (Given(flags.lamp) ? 5U : 7U)) {
      return Given(flags.lamp) ? "expected --grid LENGTH WIDTH HEIGHT NX NY --lamp FILE"
                               : "expected --grid LENGTH WIDTH HEIGHT NX NY FLUX ANGLE";
    }
    if (Given(flags.svg) && flags.svg[0] == '\0') return "--svg needs FILE";
    if (Given(flags.lamp) && flags.lamp[0] == '\0') return "--lamp needs FILE";
    request.mode = Mode::Grid;
    if (Given(flags.svg)) request.chartSvg = flags.svg;
    if (Given(flags.lamp)) request.lampFile = flags.lamp;
  }
  if ((Given(flags.workPlane) && flags.workPlane[0] == '\0') ||
      (Given(flags.mf) && flags.mf[0] == '\0') || (Given(flags.uf) && flags.uf[0] == '\0')) {
    return "--work-plane, --mf and --uf need a number";
  }
  if (Given(flags.workPlane)) request.workPlane = flags.workPlane;
  if (Given(flags.mf)) request.maintenance = flags.mf;
  if (Given(flags.uf)) request.utilisation = flags.uf;
  return nullptr;
}

// Picks --lamp FILE alone (the luminaire's figures, its chart or its polar
// curve), or names the first problem.
const char* ChooseLampMode(const Flags& flags, Request& request) {
  const std::size_t entries = request.entries.size();
  if (flags.feet || flags.batch || flags.solve != nullptr || Given(flags.workPlane) ||
      Given(flags.mf) || Given(flags.uf)) {
    return "--lamp goes with DISTANCE, --chart or --polar, or with --grid";
  }
  if (flags.lamp[0] == '\0') return "--lamp needs FILE";
  if (Given(flags.polar) && flags.polar[0] == '\0') return "--polar needs SVG";
  if (Given(flags.svg)) return "--svg goes with --chart FLUX ANGLE; with --lamp, --polar";
  if (Given(flags.to) && !flags.chart) return "--to goes with --chart";
  if (Given(flags.to) && flags.to[0] == '\0') return "--to needs METRES";
  if (flags.chart && entries != 0) return "expected --lamp FILE --chart";
  if (entries > 1) return "expected --lamp FILE [DISTANCE]";
  request.mode = flags.chart ? Mode::LampChart : Mode::Lamp;
  request.lampFile = flags.lamp;
  if (Given(flags.to)) request.chartTo = flags.to;
  if (Given(flags.polar)) request.polarSvg = flags.polar;
  return nullptr;
}

// Picks the mode the flags make, or names the first conflict.
const char* ChooseMode(const Flags& flags, Request& request) {
  if (flags.room != nullptr) return ChooseRoomMode(flags, request);
  if (Given(flags.lamp)) return ChooseLampMode(flags, request);
  if (Given(flags.polar)) return "--polar goes with --lamp";
  if (Given(flags.workPlane) || Given(flags.mf) || Given(flags.uf)) {
    return "--work-plane, --mf and --uf go with --room or --grid";
  }
  const std::size_t entries = request.entries.size();
  if (flags.feet) {
    if (flags.batch || flags.solve != nullptr || flags.chart) {
      return "--feet goes with FLUX ANGLE DISTANCE";
    }
    if (entries != 3) return "expected FLUX ANGLE DISTANCE";
    request.mode = Mode::Feet;
    return nullptr;
  }
  if ((flags.to != nullptr || flags.svg != nullptr) && !flags.chart) {
    return "--to goes with --chart, --svg with --chart or --grid";
  }
  if (flags.chart) {
    if (flags.batch || flags.solve != nullptr) return "--chart goes alone with its options";
    if (entries != 2) return "expected --chart FLUX ANGLE";
    // An empty word is as good as none: a shell variable that was never set.
    if (flags.to != nullptr && flags.to[0] == '\0') return "--to needs METRES";
    if (flags.svg != nullptr && flags.svg[0] == '\0') return "--svg needs FILE";
    request.mode = Mode::Chart;
    if (flags.to != nullptr) request.chartTo = flags.to;
    if (flags.svg != nullptr) request.chartSvg = flags.svg;
    return nullptr;
  }
  if (flags.solve != nullptr) {
    if (flags.batch) return "--batch does not solve";
    const bool flux = std::string_view(flags.solve) == "--solve-flux";
    if (entries != 3) {
      return flux ? "expected --solve-flux LUX ANGLE DISTANCE"
                  : "expected --solve-distance LUX FLUX ANGLE";
    }
    request.mode = flux ? Mode::SolveFlux : Mode::SolveDistance;
    return nullptr;
  }
  if (flags.batch) {
    if (entries != 0) return "--batch reads its entries from standard input";
    request.mode = Mode::Batch;
    return nullptr;
  }
  if (entries != 3) return "expected FLUX ANGLE DISTANCE";
  request.mode = Mode::Single;
  return nullptr;
}

}  // namespace

ParsedOptions ParseOptions(int argc, char** argv) {
  ParsedOptions parsed;
  Request& request = parsed.request;
  const auto wrong = [&](const char* problem) {
    parsed.usageError = problem;
    return parsed;
  };
  Flags flags;
  bool separatorGiven = false;
  bool optionsEnded = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (optionsEnded) {
      request.entries.push_back(arg);
    } else if (arg == "--") {
      optionsEnded = true;
    } else if (arg == "--help" || arg == "-h") {
      request.mode = Mode::Help;
      return parsed;
    } else if (arg == "--batch") {
      flags.batch = true;
    } else if (arg == "--solve-flux" || arg == "--solve-distance") {
      if (flags.solve != nullptr) return wrong("give one of --solve-flux and --solve-distance");
      flags.solve = argv[i];
    } else if (arg == "--feet") {
      flags.feet = true;
    } else if (arg == "--chart") {
      flags.chart = true;
    } else if (arg == "--to" || arg == "--svg") {
      if (i + 1 >= argc) return wrong(arg == "--to" ? "--to needs METRES" : "--svg needs FILE");
      (arg == "--to" ? flags.to : flags.svg) = argv[++i];
    } else if (arg == "--polar") {
      if (i + 1 >= argc) return wrong("--polar needs SVG");
      flags.polar = argv[++i];
    } else if (arg == "--room" || arg == "--aim" || arg == "--grid") {
      if (flags.room != nullptr && arg != flags.room) {
        return wrong("give one of --room, --aim and --grid");
      }
      flags.room = argv[i];
    } else if (arg == "--work-plane" || arg == "--mf" || arg == "--uf" || arg == "--lamp") {
      if (i + 1 >= argc) {
        return wrong(arg == "--work-plane" ? "--work-plane needs METRES"
                     : arg == "--lamp"     ? "--lamp needs FILE"
                                           : "--mf and --uf need a FACTOR");
      }
      (arg == "--work-plane" ? flags.workPlane
       : arg == "--mf"       ? flags.mf
       : arg == "--uf"       ? flags.uf
                             : flags.lamp) = argv[++i];
    } else if (arg == "--separator") {
      if (i + 1 >= argc) return wrong("--separator needs a character");
      const std::string_view value = argv[++i];
      if (value.size() != 1 || !IsPunctuation(value[0]) || !IsUsableDecimalSeparator(value[0])) {
        return wrong("the separator must be one punctuation character, such as '.' or ','");
      }
      request.separator = value[0];
      separatorGiven = true;
    } else if (arg.size() > 2 && arg.substr(0, 2) == "--") {
      return wrong("unknown option");
    } else {
      request.entries.push_back(arg);
    }
  }
  if (!separatorGiven) request.separator = DecimalSeparatorFromLocale();
  parsed.usageError = ChooseMode(flags, request);
  return parsed;
}

int PrintUsage() {
  // Through Output like any result, so a full disk or a closed standard
  // output ends in a message and exit 1 here too.
  Output out;
  out.Append(kUsage);
  return Finish(out, 0);
}

int UsageError(const char* problem) {
  std::fprintf(stderr, "conolux-calc: %s\n%s", problem, kUsage);
  return kExitUsage;
}

}  // namespace conolux::cli
