// SPDX-License-Identifier: GPL-3.0-or-later
// EULUMDAT files: one field a line, in a fixed order. Lines 1 to 25 hold
// the header (the symmetry on line 3, the plane and angle counts on lines 4
// and 6, the conversion factor on line 24), line 26 the number n of lamp
// sets, then six lines for each set (its total flux third), ten lines of
// direct ratios, the C angles, the gamma angles, and the intensities in
// cd/klm of the planes the symmetry leaves to give, each from gamma 0 up.
//
// Intensities are cd/klm of the first lamp set's total flux:
//   I = value × flux / 1000 × conversion factor.
// For absolute photometry (an LED luminaire measured whole) the common
// convention writes a negative number of lamps (-1) and the luminaire's own
// flux; the same formula then gives its candelas.
// Many files are written with a decimal comma: a number may use either.
#include <cmath>
#include <string>
#include <vector>

#include "lamp/lamp_file.h"
#include "lamp/scanner.h"

namespace conolux::lamp {
namespace {

using detail::Scanner;
using detail::Shown;

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

std::string_view Line(Scanner& scanner, const char* what) {
  std::string_view line;
  if (!scanner.NextLine(&line)) scanner.Fail(std::string("expected ") + what + ", found the end of the file");
  return Trimmed(line);
}

double Number(Scanner& scanner, const char* what) {
  const std::string_view line = Line(scanner, what);
  const std::optional<double> value = detail::ParseNumber(line, ',');
  if (!value) scanner.Fail(std::string("expected ") + what + ", found " + Shown(line));
  return *value;
}

int Whole(Scanner& scanner, const char* what, int low, int high) {
  const double value = Number(scanner, what);
  if (!(value >= low && value <= high) || value != std::floor(value)) {
    scanner.Fail(std::string("expected ") + what + " (a whole number from " + std::to_string(low) +
                 " to " + std::to_string(high) + "), found " + std::to_string(value));
  }
  return static_cast<int>(value);
}

void Skip(Scanner& scanner, int lines, const char* what) {
  for (int i = 0; i < lines; ++i) Line(scanner, what);
}

std::vector<double> Angles(Scanner& scanner, int count, const char* what, double high) {
  std::vector<double> angles(static_cast<std::size_t>(count));
  for (std::size_t i = 0; i < angles.size(); ++i) {
    angles[i] = Number(scanner, ("a " + std::string(what)).c_str());
    if (!(angles[i] >= 0 && angles[i] <= high)) {
      scanner.Fail(std::string(what) + " " + std::to_string(angles[i]) + " is outside 0 to " +
                   std::to_string(static_cast<int>(high)));
    }
    if (i > 0 && !(angles[i] > angles[i - 1])) {
      scanner.Fail(std::string("expected the ") + what + "s in ascending order");
    }
  }
  return angles;
}

}  // namespace

Photometry ReadEulumdat(std::string_view name, std::string_view text) {
  Scanner scanner(name, text);
  Line(scanner, "the maker's line");
  Whole(scanner, "the type indicator", 0, 3);
  const int symmetryIndicator = Whole(scanner, "the symmetry indicator", 0, 4);
  // The format's own limits: planes every half degree at most, gammas
  // every half degree.
  const int planeCount = Whole(scanner, "the number of C planes", 1, 721);
  Number(scanner, "the distance between C planes");
  const int gammaCount = Whole(scanner, "the number of intensities in each plane", 1, 361);
  Number(scanner, "the distance between intensities");
  Line(scanner, "the measurement report number");
  const std::string luminaire(Line(scanner, "the luminaire's name"));
  Skip(scanner, 3, "the luminaire's number, file name and date");
  Skip(scanner, 9, "the luminaire's dimensions");  // lines 13 to 21
  Number(scanner, "the downward flux fraction");
  Number(scanner, "the light output ratio");
  const double conversion = Number(scanner, "the conversion factor");
  if (!(conversion > 0)) scanner.Fail("expected a conversion factor above 0");
  Number(scanner, "the tilt during measurement");
  const int sets = Whole(scanner, "the number of lamp sets", 1, 20);
  double flux = 0;
  for (int set = 0; set < sets; ++set) {
    Number(scanner, "the number of lamps");
    Line(scanner, "the type of lamps");
    const double setFlux = Number(scanner, "the total flux of the lamps (lm)");
    if (set == 0) flux = std::fabs(setFlux);
    Skip(scanner, 3, "the lamps' colour and wattage");
  }
  if (!(flux > 0)) scanner.Fail("the first lamp set's flux is 0: the intensities cannot be scaled");
  for (int i = 0; i < 10; ++i) Number(scanner, "a direct ratio");

  const std::vector<double> allPlanes = Angles(scanner, planeCount, "C angle", 360);
  std::vector<double> gammas = Angles(scanner, gammaCount, "gamma angle", 180);

  // The planes given: which of all, and what that makes of the rest.
  int firstPlane = 0, lastPlane = planeCount - 1;
  Symmetry symmetry = Symmetry::None;
  const auto need = [&](int divisor) {
    if (planeCount % divisor != 0) {
      scanner.FailFile("symmetry " + std::to_string(symmetryIndicator) + " needs a number of C planes divisible by " +
                       std::to_string(divisor) + ", not " + std::to_string(planeCount));
    }
  };
  switch (symmetryIndicator) {
    case 1: symmetry = Symmetry::Rotational; lastPlane = 0; break;
    case 2: need(2); symmetry = Symmetry::AboutC0C180; lastPlane = planeCount / 2; break;
    case 3:
      need(4);
      symmetry = Symmetry::AboutC90C270;
      firstPlane = planeCount / 4, lastPlane = 3 * planeCount / 4;
      break;
    case 4: need(4); symmetry = Symmetry::Quadrants; lastPlane = planeCount / 4; break;
    default: break;
  }
  std::vector<double> planes(allPlanes.begin() + firstPlane, allPlanes.begin() + lastPlane + 1);
  const double expectedFirst[] = {0, 0, 0, 90, 0}, expectedLast[] = {-1, 0, 180, 270, 90};
  if (symmetryIndicator != 1 &&
      (planes.front() != expectedFirst[symmetryIndicator] ||
       (expectedLast[symmetryIndicator] >= 0 && planes.back() != expectedLast[symmetryIndicator]))) {
    scanner.FailFile("symmetry " + std::to_string(symmetryIndicator) + " gives the planes from C" +
                     std::to_string(static_cast<int>(expectedFirst[symmetryIndicator])) +
                     (expectedLast[symmetryIndicator] >= 0
                          ? " to C" + std::to_string(static_cast<int>(expectedLast[symmetryIndicator]))
                          : std::string()) +
                     ", but its C angles there are " + std::to_string(planes.front()) + " and " +
                     std::to_string(planes.back()));
  }
  if (symmetryIndicator == 1) planes = {0};

  const std::size_t valueCount = planes.size() * gammas.size();
  if (valueCount > scanner.Remaining() / 2 + 1) {
    scanner.Fail(std::to_string(valueCount) + " intensities need more than the " +
                 std::to_string(scanner.Remaining()) + " bytes left in the file");
  }
  const double scale = flux / 1000 * conversion;
  std::vector<double> candelas(valueCount);
  for (double& candela : candelas) {
    const double value = Number(scanner, "an intensity (cd/klm)");
    if (!(value >= 0)) scanner.Fail("an intensity is negative");
    candela = value * scale;
    if (!std::isfinite(candela)) scanner.Fail("an intensity times the lamps' flux is too large");
  }
  if (!scanner.AtEnd()) {
    std::string_view line;
    scanner.NextLine(&line);
    scanner.Fail("expected the end of the file after " + std::to_string(valueCount) +
                 " intensities, found " + Shown(line));
  }
  return Expand(luminaire, planes, std::move(gammas), candelas, symmetry);
}

}  // namespace conolux::lamp
