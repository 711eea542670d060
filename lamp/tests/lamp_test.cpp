// SPDX-License-Identifier: GPL-3.0-or-later
// The lamp files: small files written here whose figures are known in
// closed form (cos^n beams, a bilateral lamp, every EULUMDAT symmetry of one
// distribution), the readers' details (versions, factors, separators), and
// one table of broken files with their messages.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "calc/double_functions.h"
#include "lamp/figures.h"
#include "lamp/lamp_file.h"
#include "lamp/photometry.h"
#include "lamp/scanner.h"

namespace conolux::lamp {
namespace {

namespace cr = correctly_rounded;
constexpr double kPi = 0x1.921fb54442d18p+1;
constexpr double kDegree = kPi / 180;

using Distribution = std::function<double(double c, double gamma)>;

std::string Number(double value) {
  char text[40];
  std::snprintf(text, sizeof text, "%.9g", value);
  return text;
}

std::vector<double> Steps(double from, double to, double step) {
  std::vector<double> values;
  for (int i = 0; from + i * step <= to + 1e-9; ++i) values.push_back(from + i * step);
  return values;
}

// An LM-63-2002 file of `intensity` over `planes` and `gammas`, eight
// values a line as makers write them.
std::string IesFile(const std::vector<double>& planes, const std::vector<double>& gammas,
                    const Distribution& intensity, const std::string& header = "IESNA:LM-63-2002",
                    const std::string& factors = "1.0 1.0 50") {
  std::string text = header + "\r\n[TEST] analytic\r\n[LUMINAIRE] Prueba\r\nTILT=NONE\r\n";
  text += "1 -1 1 " + std::to_string(gammas.size()) + " " + std::to_string(planes.size()) +
          " 1 2 0.1 0.1 0.05\r\n" + factors + "\r\n";
  int column = 0;
  const auto put = [&](double value) {
    text += Number(value);
    text += ++column % 8 == 0 ? "\r\n" : " ";
  };
  for (const double g : gammas) put(g);
  for (const double c : planes) put(c);
  for (const double c : planes) {
    for (const double g : gammas) put(intensity(c, g));
  }
  return text + "\r\n";
}

double CosPower(double gamma, double n) {
  const double cosine = cr::Cos(gamma * kDegree);
  return cosine <= 0 ? 0 : cr::Pow(cosine, n);
}

// The full angle at which cos^n falls to `share`: 2 acos(share^(1/n)).
double CosPowerAngle(double n, double share) {
  return 2 * cr::Acos(cr::Pow(share, 1 / n)) / kDegree;
}

struct Analytic {
  const char* what;
  std::string text;
  double flux, beam, field, beam90, field90;
};

TEST(LampFigures, AgreeWithClosedFormsOnAnalyticFiles) {
  const std::vector<double> down = Steps(0, 90, 0.5), all = Steps(0, 180, 0.5);
  const auto rotational = [](double n, double peak) {
    return [=](double, double g) { return peak * CosPower(g, n); };
  };
  // C0 (and C180) cos², C90 and C270 cos⁸, linear in C between.
  const Distribution bilateral = [](double c, double g) {
    const double w = c <= 90 ? 1 - c / 90 : (c - 90) / 90;
    return 2000 * (w * CosPower(g, 2) + (1 - w) * CosPower(g, 8));
  };
  const Analytic cases[] = {
      {"cos, rotational", IesFile({0}, down, rotational(1, 1000)), 1000 * kPi, 120,
       CosPowerAngle(1, 0.1), -1, -1},
      {"cos^4, 0 to 180 gammas", IesFile({0}, all, rotational(4, 3000)), 2 * kPi * 3000 / 5,
       CosPowerAngle(4, 0.5), CosPowerAngle(4, 0.1), -1, -1},
      {"cos^30, a narrow spot", IesFile({0}, Steps(0, 90, 0.1), rotational(30, 25000)),
       2 * kPi * 25000 / 31, CosPowerAngle(30, 0.5), CosPowerAngle(30, 0.1), -1, -1},
      {"cos^4 given in every plane", IesFile(Steps(0, 360, 15), down, rotational(4, 3000)),
       2 * kPi * 3000 / 5, CosPowerAngle(4, 0.5), CosPowerAngle(4, 0.1), -1, -1},
      // The average of w over the circle is 1/2.
      {"bilateral, C0 to C180", IesFile({0, 90, 180}, down, bilateral),
       2 * kPi * 2000 * (0.5 / 3 + 0.5 / 9), CosPowerAngle(2, 0.5), CosPowerAngle(2, 0.1),
       CosPowerAngle(8, 0.5), CosPowerAngle(8, 0.1)},
      {"bilateral, quadrant", IesFile({0, 90}, down, bilateral),
       2 * kPi * 2000 * (0.5 / 3 + 0.5 / 9), CosPowerAngle(2, 0.5), CosPowerAngle(2, 0.1),
       CosPowerAngle(8, 0.5), CosPowerAngle(8, 0.1)},
  };
  for (const Analytic& c : cases) {
    SCOPED_TRACE(c.what);
    const Figures figures = ComputeFigures(ReadPhotometry("analytic.ies", c.text));
    // The table is sampled every half degree or finer and read linearly
    // between:
    // the flux within 1e-4 of the exact one, the angles within 0.01 degree.
    EXPECT_NEAR(figures.flux, c.flux, c.flux * 1e-4);
    EXPECT_NEAR(figures.c0c180.beam, c.beam, 0.01);
    EXPECT_NEAR(figures.c0c180.field, c.field, 0.01);
    EXPECT_EQ(figures.rotationallySymmetric, c.beam90 < 0);
    if (c.beam90 >= 0) {
      EXPECT_NEAR(figures.c90c270.beam, c.beam90, 0.01);
      EXPECT_NEAR(figures.c90c270.field, c.field90, 0.01);
    }
  }
}

// An EULUMDAT file of a distribution symmetric about both vertical planes,
// written under `symmetry`: the planes it leaves to give, 2000 lm of lamps,
// conversion factor 1, intensities in cd/klm.
std::string EulumdatFile(int symmetry, const Distribution& perKilolumen, int lamps = 1,
                         const char* flux = "2000") {
  const std::vector<double> planes = Steps(0, 345, 15), gammas = Steps(0, 180, 5);
  std::string text = "Conolux pruebas\n1\n" + std::to_string(symmetry) + "\n24\n15\n37\n5\n" +
                     "informe\nFoco de prueba\n1\nprueba.ldt\n2026\n" +
                     "100\n0\n50\n80\n0\n0\n0\n0\n0\n100\n90\n1\n0\n1\n" + std::to_string(lamps) +
                     "\nLED\n" + flux + "\n3000\n80\n20\n";
  for (int i = 0; i < 10; ++i) text += "0.5\n";
  for (const double c : planes) text += Number(c) + "\n";
  for (const double g : gammas) text += Number(g) + "\n";
  std::size_t first = 0, last = planes.size() - 1;
  if (symmetry == 1) last = 0;
  if (symmetry == 2) last = 12;
  if (symmetry == 3) first = 6, last = 18;
  if (symmetry == 4) last = 6;
  for (std::size_t j = first; j <= last; ++j) {
    for (const double g : gammas) text += Number(perKilolumen(planes[j], g)) + "\n";
  }
  return text;
}

TEST(LampFiles, EveryEulumdatSymmetryGivesTheSameTable) {
  // Wider across (C90) than along (C0): exponent 2 + 6 sin²C, the same
  // whichever symmetry writes it.
  const Distribution shaped = [](double c, double g) {
    const double s = cr::Sin(c * kDegree);
    return 500 * CosPower(g, 8 - 6 * s * s);
  };
  const Photometry full = ReadPhotometry("full.ldt", EulumdatFile(0, shaped));
  ASSERT_EQ(full.planes.size(), 24u);
  EXPECT_EQ(full.name, "Foco de prueba");
  EXPECT_DOUBLE_EQ(full.At(0, 0), 1000);  // 500 cd/klm of 2000 lm
  for (const int symmetry : {2, 3, 4}) {
    SCOPED_TRACE(symmetry);
    const Photometry expanded = ReadPhotometry("sym.ldt", EulumdatFile(symmetry, shaped));
    EXPECT_EQ(expanded.planes, full.planes);
    EXPECT_EQ(expanded.gammas, full.gammas);
    EXPECT_EQ(expanded.candelas, full.candelas);
  }
  const Figures figures = ComputeFigures(full);
  EXPECT_FALSE(figures.rotationallySymmetric);
  EXPECT_NEAR(figures.c0c180.beam, CosPowerAngle(8, 0.5), 0.3);  // 5-degree steps
  EXPECT_NEAR(figures.c90c270.beam, CosPowerAngle(2, 0.5), 0.3);

  const Distribution round = [](double, double g) { return 400 * CosPower(g, 1); };
  const Photometry rotational = ReadPhotometry("round.ldt", EulumdatFile(1, round));
  EXPECT_EQ(rotational.planes, std::vector<double>{0});
  EXPECT_NEAR(ComputeFigures(rotational).flux, 800 * kPi, 800 * kPi * 1e-3);
  // Absolute photometry: -1 lamps and the luminaire's own flux, the same
  // formula; and a decimal comma.
  const Photometry absolute =
      ReadPhotometry("led.ldt", EulumdatFile(1, round, -1, "1500,5"));
  EXPECT_DOUBLE_EQ(absolute.At(0, 0), 400 * 1.5005);
}

TEST(LampFiles, IesVersionsFactorsAndLayout) {
  const std::vector<double> gammas = {0, 45, 90};
  const Distribution flat = [](double, double g) { return g < 90 ? 100 : 0; };
  struct Case {
    const char* what;
    std::string text;
    double nadir;
  } const cases[] = {
      {"2002: ballast factor only", IesFile({0}, gammas, flat, "IESNA:LM-63-2002", "0.9 0.5 10"), 90},
      {"1995: times the ballast-lamp factor", IesFile({0}, gammas, flat, "IESNA:LM-63-1995", "0.9 0.5 10"), 45},
      {"1986: no version line", IesFile({0}, gammas, flat, "Fabricante", "0.9 0.5 10"), 45},
      {"2019: a generation type, no factor", IesFile({0}, gammas, flat, "IES:LM-63-2019", "1 1.10001 10"), 100},
      {"commas, LF only, one value a line",
       "IESNA:LM-63-2002\nTILT=NONE\n1,-1,2,3,1,1,2,0,0,0\n1,1,10\n0\n45\n90\n0\n100\n100\n0\n", 200},
      {"TILT=INCLUDE read and set aside",
       "IESNA:LM-63-2002\nTILT=INCLUDE\n1\n3\n0 45 90\n1 0.9 0.8\n1 -1 1 3 1 1 2 0 0 0\n1 1 10\n0 45 90\n0\n100 100 0\n", 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Photometry photometry = ReadIes("x.ies", c.text);
    EXPECT_DOUBLE_EQ(Intensity(photometry, 0, 0), c.nadir);
  }
}

TEST(LampPhotometry, IntensityBetweenTheTablesAngles) {
  const Photometry p = Expand("", {0, 90}, {0, 20}, {100, 60, 200, 0}, Symmetry::None);
  EXPECT_NEAR(Intensity(p, 30, 10), 80 + 20.0 / 3, 1e-12);
  EXPECT_DOUBLE_EQ(Intensity(p, 0, 10), 80);
  EXPECT_DOUBLE_EQ(Intensity(p, 90, 20), 0);
  EXPECT_DOUBLE_EQ(Intensity(p, 0, 25), 0);  // beyond the table's gammas
  // From C90 round to C360 = C0: linear across the wrap, either way of
  // writing the angle.
  EXPECT_DOUBLE_EQ(Intensity(p, 225, 0), 150);
  EXPECT_DOUBLE_EQ(Intensity(p, -135, 0), 150);
  EXPECT_DOUBLE_EQ(Intensity(p, 0, -10), 80);  // gamma folded
}

TEST(LampFiles, NumbersAreCorrectlyRounded) {
  using detail::ParseNumber;
  EXPECT_EQ(ParseNumber("1.5E+03"), 1500);
  EXPECT_EQ(ParseNumber("-.25"), -0.25);
  EXPECT_EQ(ParseNumber("0,5", ','), 0.5);
  EXPECT_EQ(ParseNumber("0.1"), 0.1);
  EXPECT_EQ(ParseNumber("123456789012345678901234"), 123456789012345678901234.0);  // by MPFR
  EXPECT_EQ(ParseNumber("2.2250738585072011e-308"), 2.2250738585072011e-308);
  EXPECT_EQ(ParseNumber("7e-320"), 7e-320);  // a subnormal, by MPFR
  for (const char* bad : {"", "-", ".", "1e", "1e+", "12a", "1.2.3", "0x10", "1e999", "nan", "inf"}) {
    EXPECT_EQ(ParseNumber(bad), std::nullopt) << bad;
  }
}

TEST(LampFiles, BrokenFilesFailWithWhereAndWhat) {
  const std::string good = IesFile({0}, {0, 45, 90}, [](double, double) { return 10; });
  const auto replaced = [&](const std::string& from, const std::string& to) {
    std::string text = good;
    text.replace(text.find(from), from.size(), to);
    return text;
  };
  const std::string ldt = EulumdatFile(1, [](double, double) { return 1; });
  struct Case {
    const char* name;
    std::string text;
    const char* message;
  } const cases[] = {
      {"empty.ies", "", "empty.ies:1: expected a TILT= line, found the end of the file"},
      {"x.ies", good.substr(0, good.size() - 6), "x.ies:7: expected an intensity (cd), found the end of the file"},
      {"x.ies", replaced("0.1 0.1", "0.1 abc"), "x.ies:5: expected the luminaire's length, found \"abc\""},
      {"x.ies", good + "10\n", "x.ies:8: expected the end of the file after 3 intensities, found \"10\""},
      {"x.ies", replaced("10 10 10", "10 -10 10"), "x.ies:7: an intensity is negative"},
      {"x.ies", replaced("0 45 90", "0 90 45"), "x.ies:7: expected the vertical angles in ascending order"},
      {"x.ies", replaced("1 -1 1 3 1", "1 -1 1 1000000000 1"),
       "x.ies:5: the number of vertical angles is 1000000000, more than the 54 bytes left in the file can hold"},
      {"x.ies", replaced("1 2 0.1", "2 2 0.1"), "x.ies:5: photometric type B (floodlights) is not read: only type C"},
      {"x.ies", replaced("1 2 0.1", "3 2 0.1"), "x.ies:5: photometric type A (vehicle lamps) is not read: only type C"},
      {"x.ies", replaced("TILT=NONE", "TILT=lamp.tlt"),
       "x.ies:4: TILT=lamp.tlt names another file; only TILT=NONE and TILT=INCLUDE are read"},
      {"x.ies", replaced("10 10 10", "10 \x01\xff 10"), "x.ies:7: expected an intensity (cd), found \"<01><ff>\""},
      {"x.ies", replaced("\n0 45 90", "\n0 45 200"), "x.ies:7: vertical angle 200.000000 is outside 0 to 180"},
      {"x.ldt", ldt.substr(0, 200), "x.ldt:52: expected a C angle, found the end of the file"},
      {"x.ldt", "Conolux\n1\n5\n", "x.ldt:3: expected the symmetry indicator (a whole number from 0 to 4), found 5.000000"},
      {"x.ldt", "Conolux\n1\n0\n1000000000\n", "x.ldt:4: expected the number of C planes (a whole number from 1 to 721), found 1000000000.000000"},
      {"x.ldt", ldt + "1\n", "x.ldt:141: expected the end of the file after 37 intensities, found \"1\""},
      {"binary.ldt", std::string("\x7f" "ELF\x02\x01\x01\0\0\0", 10), "binary.ldt:1: expected the type indicator, found the end of the file"},
  };
  for (const Case& c : cases) {
    try {
      ReadPhotometry(c.name, c.text);
      ADD_FAILURE() << "read without a complaint: " << c.message;
    } catch (const LampFileError& error) {
      EXPECT_EQ(std::string(error.what()), c.message);
    }
  }
}

}  // namespace
}  // namespace conolux::lamp
