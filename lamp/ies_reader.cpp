// SPDX-License-Identifier: GPL-3.0-or-later
// IES LM-63 files: a first line naming the version (none before 1991), lines
// of [KEYWORD] text, a TILT= line, then numbers separated by blanks or
// commas over any number of lines:
//   lamps, lumens per lamp, candela multiplier, vertical and horizontal
//   angle counts, photometric type, units, width, length, height;
//   ballast factor, a second factor, input watts;
//   the vertical angles, the horizontal angles, and for each horizontal
//   angle an intensity at each vertical angle.
// The second factor is the ballast-lamp photometric factor up to LM-63-1995
// and multiplies the intensities there; from 2002 on it is a field for
// other uses (in 2019 the file's generation type) and does not.
//
// TILT=INCLUDE gives factors for a lamp burning at other tilts than it was
// measured at. The figures are for the luminaire as it was measured, so
// the factors are read and checked but not applied. TILT=<file> names
// another file, which a photometry read from one file cannot have.
#include <cmath>
#include <string>
#include <vector>

#include "lamp/lamp_file.h"
#include "lamp/scanner.h"

namespace conolux::lamp {
namespace {

using detail::Scanner;
using detail::Shown;

bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

double Number(Scanner& scanner, const char* what) {
  std::string_view token;
  if (!scanner.NextToken(&token)) scanner.Fail(std::string("expected ") + what + ", found the end of the file");
  const std::optional<double> value = detail::ParseNumber(token);
  if (!value) scanner.Fail(std::string("expected ") + what + ", found " + Shown(token));
  return *value;
}

// A count from 1 up to what the rest of the file can hold, each value
// taking a digit and a separator at least.
std::size_t Count(Scanner& scanner, const char* what, std::size_t valuesPerItem = 1) {
  const double value = Number(scanner, what);
  if (value != std::floor(value) || value < 1) {
    scanner.Fail(std::string("expected ") + what + " (a whole number from 1), found " +
                 std::to_string(value));
  }
  const double room = static_cast<double>(scanner.Remaining() / 2 + 1);
  if (value * static_cast<double>(valuesPerItem) > room) {
    char text[160];
    std::snprintf(text, sizeof text, "%s is %.0f, more than the %zu bytes left in the file can hold",
                  what, value, scanner.Remaining());
    scanner.Fail(text);
  }
  return static_cast<std::size_t>(value);
}

std::vector<double> Angles(Scanner& scanner, std::size_t count, const char* what, double low,
                           double high) {
  std::vector<double> angles(count);
  for (std::size_t i = 0; i < count; ++i) {
    angles[i] = Number(scanner, ("a " + std::string(what)).c_str());
    if (!(angles[i] >= low && angles[i] <= high)) {
      scanner.Fail(std::string(what) + " " + std::to_string(angles[i]) + " is outside " +
                   std::to_string(static_cast<int>(low)) + " to " + std::to_string(static_cast<int>(high)));
    }
    if (i > 0 && !(angles[i] > angles[i - 1])) {
      scanner.Fail(std::string("expected the ") + what + "s in ascending order");
    }
  }
  return angles;
}

}  // namespace

Photometry ReadIes(std::string_view name, std::string_view text) {
  Scanner scanner(name, text);
  std::string_view line;
  bool before2002 = true;
  std::string luminaire, catalogue, maker;
  // The header: the version line, keywords, and the TILT line that ends it.
  for (bool first = true;; first = false) {
    if (!scanner.NextLine(&line)) scanner.Fail("expected a TILT= line, found the end of the file");
    if (first && (StartsWith(line, "IESNA:LM-63-2002") || StartsWith(line, "IES:LM-63-2019"))) {
      before2002 = false;
    }
    if (StartsWith(line, "TILT=")) break;
    if (StartsWith(line, "[")) {
      const std::size_t close = line.find(']');
      if (close == std::string_view::npos) continue;
      const std::string_view keyword = line.substr(1, close - 1);
      const std::string value(Trimmed(line.substr(close + 1)));
      if (keyword == "LUMINAIRE" && luminaire.empty()) luminaire = value;
      if (keyword == "LUMCAT" && catalogue.empty()) catalogue = value;
      if (keyword == "MANUFAC" && maker.empty()) maker = value;
    }
  }
  const std::string_view tilt = Trimmed(line.substr(5));
  if (tilt == "INCLUDE") {
    const double geometry = Number(scanner, "the lamp-to-luminaire geometry");
    if (geometry != 1 && geometry != 2 && geometry != 3) {
      scanner.Fail("expected the lamp-to-luminaire geometry 1, 2 or 3");
    }
    const std::size_t pairs = Count(scanner, "the number of tilt angles", 2);
    Angles(scanner, pairs, "tilt angle", 0, 180);
    for (std::size_t i = 0; i < pairs; ++i) {
      if (!(Number(scanner, "a tilt factor") >= 0)) scanner.Fail("a tilt factor is negative");
    }
  } else if (tilt != "NONE") {
    scanner.Fail("TILT=" + std::string(tilt) +
                 " names another file; only TILT=NONE and TILT=INCLUDE are read");
  }

  Number(scanner, "the number of lamps");
  const double lumens = Number(scanner, "the lumens per lamp");
  if (!(lumens > 0 || lumens == -1)) scanner.Fail("expected the lumens per lamp (above 0, or -1)");
  const double multiplier = Number(scanner, "the candela multiplier");
  if (!(multiplier > 0)) scanner.Fail("expected a candela multiplier above 0");
  const std::size_t verticalCount = Count(scanner, "the number of vertical angles");
  const std::size_t horizontalCount = Count(scanner, "the number of horizontal angles");
  const double type = Number(scanner, "the photometric type");
  if (type == 2) scanner.Fail("photometric type B (floodlights) is not read: only type C");
  if (type == 3) scanner.Fail("photometric type A (vehicle lamps) is not read: only type C");
  if (type != 1) scanner.Fail("expected the photometric type 1 (type C)");
  const double units = Number(scanner, "the units type");
  if (units != 1 && units != 2) scanner.Fail("expected the units type 1 (feet) or 2 (metres)");
  Number(scanner, "the luminaire's width");
  Number(scanner, "the luminaire's length");
  Number(scanner, "the luminaire's height");
  const double ballast = Number(scanner, "the ballast factor");
  if (!(ballast > 0)) scanner.Fail("expected a ballast factor above 0");
  const double ballastLamp = Number(scanner, "the ballast-lamp factor");
  if (before2002 && !(ballastLamp > 0)) scanner.Fail("expected a ballast-lamp factor above 0");
  Number(scanner, "the input watts");

  // All the angles and intensities must fit in what is left.
  const double values = static_cast<double>(verticalCount) * static_cast<double>(horizontalCount) +
                        static_cast<double>(verticalCount + horizontalCount);
  if (values > static_cast<double>(scanner.Remaining() / 2 + 1)) {
    scanner.Fail(std::to_string(verticalCount) + " vertical by " + std::to_string(horizontalCount) +
                 " horizontal angles need more values than the " +
                 std::to_string(scanner.Remaining()) + " bytes left in the file can hold");
  }
  std::vector<double> gammas = Angles(scanner, verticalCount, "vertical angle", 0, 180);
  std::vector<double> planes = Angles(scanner, horizontalCount, "horizontal angle", 0, 360);
  Symmetry symmetry = Symmetry::None;
  const double first = planes.front(), last = planes.back();
  if (planes.size() == 1 && first == 0) {
    symmetry = Symmetry::Rotational;
  } else if (first == 0 && last == 90) {
    symmetry = Symmetry::Quadrants;
  } else if (first == 0 && last == 180) {
    symmetry = Symmetry::AboutC0C180;
  } else if (first == 90 && last == 270) {
    symmetry = Symmetry::AboutC90C270;
  } else if (!(first == 0 && last > 180)) {
    scanner.Fail("expected horizontal angles 0; 0 to 90; 0 to 180; 90 to 270; or 0 to 360");
  }

  const double factor = multiplier * ballast * (before2002 ? ballastLamp : 1);
  std::vector<double> candelas(verticalCount * horizontalCount);
  for (double& candela : candelas) {
    const double value = Number(scanner, "an intensity (cd)");
    if (!(value >= 0)) scanner.Fail("an intensity is negative");
    candela = value * factor;
    if (!std::isfinite(candela)) scanner.Fail("an intensity times the multipliers is too large");
  }
  if (!scanner.AtEnd()) {
    std::string_view token;
    scanner.NextToken(&token);
    scanner.Fail("expected the end of the file after " + std::to_string(candelas.size()) +
                 " intensities, found " + Shown(token));
  }
  std::string label = !luminaire.empty() ? luminaire : !catalogue.empty() ? catalogue : maker;
  return Expand(std::move(label), planes, std::move(gammas), candelas, symmetry);
}

}  // namespace conolux::lamp
