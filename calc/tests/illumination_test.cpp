// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/illumination.h"

#include <gtest/gtest.h>

#include <array>
#include <cfenv>
#include <cmath>
#include <string>
#include <vector>

#include "calc/exception.h"

namespace conolux {
namespace {

// What one calculation handed over and reported.
struct CalcRun {
  std::vector<std::pair<ResultField, std::string>> results;
  std::vector<std::string> reports;
  StoredQuantities stored{};

  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (const auto& r : results) texts.push_back(r.second);
    return texts;
  }
};

CalcRun Calc(const std::string& flux, const std::string& angle, const std::string& distance,
         char separator = '.') {
  CalcRun run;
  Calculate(
      {flux, angle, distance}, separator,
      [&](ResultField field, std::string_view text) { run.results.emplace_back(field, text); },
      [&](const std::string& report) { run.reports.push_back(report); }, &run.stored);
  return run;
}

struct Example {
  std::string flux, angle, distance;
  std::vector<std::string> texts;  // diameter, area, side, intensity, illuminance
};

void PrintTo(const Example& e, std::ostream* os) {
  *os << e.flux << ", " << e.angle << ", " << e.distance;
}

class WorkedExamples : public ::testing::TestWithParam<Example> {};

TEST_P(WorkedExamples, FiveResultsInOrder) {
  const Example& e = GetParam();
  const CalcRun run = Calc(e.flux, e.angle, e.distance);
  EXPECT_EQ(run.Texts(), e.texts);
  const std::array<ResultField, 5> order = {ResultField::Diameter, ResultField::Area,
                                            ResultField::Side, ResultField::Intensity,
                                            ResultField::Illuminance};
  ASSERT_EQ(run.results.size(), order.size());
  for (std::size_t i = 0; i < order.size(); ++i) EXPECT_EQ(run.results[i].first, order[i]);
  EXPECT_TRUE(run.reports.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Table, WorkedExamples,
    ::testing::Values(
        Example{"50", "38", "4", {"2.755", "5.960", "2.4412", "146.063", "9.129"}},
        Example{"800", "24", "2", {"0.850", "0.568", "0.7535", "5826.543", "1456.636"}},
        Example{"1000", "60", "3", {"3.464", "9.425", "3.07", "1187.949", "131.994"}},
        Example{"50", "90", "4", {"8.000", "50.265", "7.0898", "27.169", "1.698"}},
        Example{"50", "120", "2.5", {"8.660", "58.905", "7.675", "15.915", "2.546"}},
        Example{"50", "0.5", "4", {"0.035", "0.001", "0.0309", "835961.125", "52247.570"}},
        Example{"50",
                "180",
                "4",
                {"-183018656.000", "26307561598746624.000", "162196064.00", "7.958", "0.497"}},
        Example{"50", "360", "4", {"0.000", "0.000", "0.00", "3.979", "0.249"}},
        Example{"50", "-38", "4", {"-2.755", "5.960", "2.4412", "146.063", "9.129"}},
        Example{"50", "38", "-4", {"-2.755", "5.960", "2.4412", "146.063", "9.129"}},
        Example{"-50", "38", "4", {"2.755", "5.960", "2.4412", "-146.063", "-9.129"}},
        Example{"50",
                "38",
                "1e19",
                {"6.88655248655175E18", "3.72471975801208E37", "6.10304819717997E18", "146.063",
                 "0.000"}}));

// Entries whose radius or intensity lies so close to the halfway point
// between two singles that the last bit of tan or cos of the half angle
// decides a shown text: built by tools/rounding_entries.cpp. The texts are
// those of correctly rounded functions, which both paths take; the text
// that glibc's tanl or cosl would give is in each comment.
INSTANTIATE_TEST_SUITE_P(
    LastBitOfTanAndCos, WorkedExamples,
    ::testing::Values(
        // cos of a small angle, magnified by 1 - cos: intensity 2907.421
        Example{"1.05466235", "1.23135281", "1", {"0.021", "0.000", "0.019", "2907.422", "2907.422"}},
        // intensity 8328.003
        Example{"7.43136311", "1.93128622", "15.7673769",
                {"0.532", "0.222", "0.4711", "8328.004", "33.498"}},
        // intensity 281511.031
        Example{"14024.4053", "14.4397478", "15.0460978",
                {"3.812", "11.414", "3.3784", "281511.000", "1243.505"}},
        // cos near a whole number of turns of the half angle (beam angles
        // near a multiple of 720 degrees), where 1 - cos is small again:
        // intensity 4003.117
        Example{"107.698402", "496083616", "15.9383669",
                {"-2.959", "6.879", "2.6227", "4003.118", "15.758"}},
        // intensity 217910.156
        Example{"3392.23096", "397614240", "12.5055485",
                {"-1.764", "2.444", "1.5632", "217910.172", "1393.388"}},
        // tan through the stored radius: area 9763373.000, side 3124.6396
        Example{"4660.48389", "171.752441", "127.100876",
                {"3525.778", "9763372.000", "3124.6394", "799.211", "0.049"}},
        // diameter 902599.250, area 639852412928.000, side 799907.75
        Example{"1940.43286", "171.752441", "32537.8242",
                {"902599.188", "639852347392.000", "799907.6875", "332.759", "0.000"}},
        // an angle of many turns: diameter 20932.018, area 344121696.000,
        // side 18550.5176
        Example{"4661.89941", "1.07968299e+11", "1477.578",
                {"20932.020", "344121760.000", "18550.5195", "650.964", "0.000"}}));

TEST(CommaSeparator, EntriesAndResultsUseTheComma) {
  EXPECT_EQ(Calc("50", "38", "4", ',').Texts(),
            (std::vector<std::string>{"2,755", "5,960", "2,4412", "146,063", "9,129"}));
  EXPECT_EQ(Calc("1500", "36,5", "2,75", ',').Texts(),
            (std::vector<std::string>{"1,814", "2,583", "1,6073", "4746,088", "627,582"}));
  EXPECT_EQ(Calc("50", "1e19", "4", ',').Texts(),
            (std::vector<std::string>{"NAN", "INF", "INF", "NAN", "NAN"}));
  try {
    Calc("50", "36.5", "4", ',');
    FAIL();
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message(), "'36.5' is not a valid floating point value");
  }
}

TEST(StoredQuantities, SinglePrecisionValuesAtEachStore) {
  const struct {
    const char *flux, *angle, *distance;
    double theta, radius, area, side, intensity, illuminance;
  } rows[] = {
      {"50", "38", "4", 0.6632251143455505, 1.3773103952407837, 5.959550857543945,
       2.4412190914154053, 146.06349182128906, 9.128968238830566},
      {"800", "24", "2", 0.41887903213500977, 0.42511314153671265, 0.5677523612976074,
       0.7534934282302856, 5826.54296875, 1456.6357421875},
      {"50", "180", "4", 3.1415927410125732, -91509328, 2.6307561598746624e16, 162196064,
       7.957746982574463, 0.49735918641090393},
      {"50", "360", "4", 6.2831854820251465, 3.4969110629390343e-7, 3.8416611471830953e-13,
       6.198113737809763e-7, 3.9788734912872314, 0.24867959320545197},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(row.flux) + ", " + row.angle + ", " + row.distance);
    const StoredQuantities q = Calc(row.flux, row.angle, row.distance).stored;
    // Each expected figure identifies one single exactly, so compare as singles.
    EXPECT_EQ(q.theta, static_cast<float>(row.theta));
    EXPECT_EQ(q.radius, static_cast<float>(row.radius));
    EXPECT_EQ(q.area, static_cast<float>(row.area));
    EXPECT_EQ(q.side, static_cast<float>(row.side));
    EXPECT_EQ(q.intensity, static_cast<float>(row.intensity));
    EXPECT_EQ(q.illuminance, static_cast<float>(row.illuminance));
  }
}

enum class Fault { Convert, Overflow, ZeroDivide, InvalidOp };

struct FailureCase {
  std::string flux, angle, distance;
  Fault fault;
  std::string message;
  std::vector<std::string> written;  // results handed over before the failure
};

void PrintTo(const FailureCase& c, std::ostream* os) {
  *os << '"' << c.flux << "\", \"" << c.angle << "\", \"" << c.distance << '"';
}

class Failures : public ::testing::TestWithParam<FailureCase> {};

TEST_P(Failures, StopAtTheFailingStepAfterTheEarlierResults) {
  const FailureCase& c = GetParam();
  std::vector<std::string> written;
  auto run = [&] {
    Calculate(
        {c.flux, c.angle, c.distance}, '.',
        [&](ResultField, std::string_view text) { written.emplace_back(text); }, nullptr);
  };
  try {
    run();
    ADD_FAILURE() << "no failure";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), c.message);
    switch (c.fault) {
      case Fault::Convert: EXPECT_NE(dynamic_cast<const EConvertError*>(&e), nullptr); break;
      case Fault::Overflow: EXPECT_NE(dynamic_cast<const EOverflow*>(&e), nullptr); break;
      case Fault::ZeroDivide: EXPECT_NE(dynamic_cast<const EZeroDivide*>(&e), nullptr); break;
      case Fault::InvalidOp: EXPECT_NE(dynamic_cast<const EInvalidOp*>(&e), nullptr); break;
    }
  }
  EXPECT_EQ(written, c.written);
}

const std::string kOverflow = "Floating point overflow";
const std::string kZeroDivide = "Floating point division by zero";
const std::string kInvalidOp = "Invalid floating point operation";

INSTANTIATE_TEST_SUITE_P(
    Table, Failures,
    ::testing::Values(
        // Entries are read flux, angle, distance; only the first bad one counts.
        FailureCase{"abc", "x", "4", Fault::Convert, "'abc' is not a valid floating point value",
                    {}},
        FailureCase{"50", "3 8", "?", Fault::Convert,
                    "'3 8' is not a valid floating point value", {}},
        FailureCase{"50", "38", "", Fault::Convert, "'' is not a valid floating point value", {}},
        // Each entry is stored before the next is read.
        FailureCase{"1e39", "abc", "4", Fault::Overflow, kOverflow, {}},
        FailureCase{"50", "1e39", "4", Fault::Overflow, kOverflow, {}},
        FailureCase{"50", "38", "-1e39", Fault::Overflow, kOverflow, {}},
        FailureCase{"50", "1e500", "4", Fault::Overflow, kOverflow, {}},
        // The radius, then the area, too large for a single.
        FailureCase{"50", "90", "3e38", Fault::Overflow, kOverflow, {}},
        FailureCase{"50", "90", "2e19", Fault::Overflow, kOverflow, {}},
        // The solid angle is zero.
        FailureCase{"50", "0", "4", Fault::ZeroDivide, kZeroDivide, {"0.000", "0.000"}},
        FailureCase{"0", "0", "4", Fault::InvalidOp, kInvalidOp, {"0.000", "0.000"}},
        FailureCase{"-0", "1e-50", "4", Fault::InvalidOp, kInvalidOp, {"0.000", "0.000"}},
        FailureCase{"50", "2e-8", "4", Fault::ZeroDivide, kZeroDivide, {"0.000", "0.000"}},
        FailureCase{"1e30", "0.000001", "4", Fault::Overflow, kOverflow, {"0.000", "0.000"}},
        // The distance is zero, or so small its square overflows the division.
        FailureCase{"50", "38", "0", Fault::ZeroDivide, kZeroDivide,
                    {"0.000", "0.000", "0.00", "146.063"}},
        FailureCase{"0", "38", "-0", Fault::InvalidOp, kInvalidOp,
                    {"0.000", "0.000", "0.00", "0.000"}},
        FailureCase{"50", "38", "1e-20", Fault::Overflow, kOverflow,
                    {"0.000", "0.000", "0.00", "146.063"}},
        FailureCase{"50", "180", "0", Fault::ZeroDivide, kZeroDivide,
                    {"0.000", "0.000", "0.00", "7.958"}}));

TEST(MathErrorReport, HugeAnglesReportPowOverflowTwiceAndGoOn) {
  std::vector<std::string> events;
  Calculate(
      {"50", "-1.1e18", "4"}, '.',
      [&](ResultField, std::string_view text) { events.emplace_back(text); },
      [&](const std::string& report) { events.push_back("report: " + report); });
  EXPECT_EQ(events, (std::vector<std::string>{"report: pow: OVERFLOW error", "NAN",
                                              "report: pow: OVERFLOW error", "INF", "INF", "NAN",
                                              "NAN"}));
}

TEST(MathErrorReport, AnglesJustBelowTheLimitStillCompute) {
  const CalcRun run = Calc("50", "1e17", "4");
  EXPECT_TRUE(run.reports.empty());
  EXPECT_EQ(run.Texts().size(), 5u);
  EXPECT_NE(run.Texts()[0], "NAN");
}

// Unmasks the traps for `excepts`; false where the processor or the C
// library cannot. glibc has a call for it; elsewhere on x86 (MinGW) the
// x87 control word and the SSE register are set directly, the x87 one
// because long double arithmetic runs there.
bool EnableTraps(int excepts) {
#if defined(__GLIBC__)
  return feenableexcept(excepts) != -1;
#elif defined(__x86_64__) || defined(__i386__)
  unsigned short control;
  __asm__ volatile("fnstcw %0" : "=m"(control));
  control &= static_cast<unsigned short>(~excepts);
  __asm__ volatile("fldcw %0" : : "m"(control));
  unsigned mxcsr;
  __asm__ volatile("stmxcsr %0" : "=m"(mxcsr));
  mxcsr &= ~(static_cast<unsigned>(excepts) << 7);
  __asm__ volatile("ldmxcsr %0" : : "m"(mxcsr));
  return true;
#else
  (void)excepts;
  return false;
#endif
}

// The exceptions whose traps are unmasked now; on x86 the same in the x87
// unit and the SSE one, or -1.
int EnabledTraps() {
#if defined(__GLIBC__)
  return fegetexcept();
#elif defined(__x86_64__) || defined(__i386__)
  unsigned short control;
  __asm__ volatile("fnstcw %0" : "=m"(control));
  unsigned mxcsr;
  __asm__ volatile("stmxcsr %0" : "=m"(mxcsr));
  const int x87 = ~control & FE_ALL_EXCEPT;
  const int sse = ~(mxcsr >> 7) & FE_ALL_EXCEPT;
  return x87 == sse ? x87 : -1;  // the two units must agree
#else
  return 0;
#endif
}

// The five flags of the C standard. Some libraries add others to
// FE_ALL_EXCEPT (MinGW the x86 denormal-operand flag, which tells nothing
// about a result).
constexpr int kStandardFlags = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW | FE_UNDERFLOW | FE_INEXACT;

// The whole environment, to give it back after a test. MinGW's fegetenv and
// fesetenv leave out the SSE register, so on x86 it is kept beside them.
class SavedEnvironment {
 public:
  SavedEnvironment() {
    std::fegetenv(&env_);
#if defined(__x86_64__) || defined(__i386__)
    __asm__ volatile("stmxcsr %0" : "=m"(sse_));
#endif
  }
  void Restore() {
    std::fesetenv(&env_);
#if defined(__x86_64__) || defined(__i386__)
    __asm__ volatile("ldmxcsr %0" : : "m"(sse_));
#endif
  }

 private:
  std::fenv_t env_;
  unsigned sse_ = 0;
};

TEST(FloatEnvironment, CallerSettingsChangeNoDigitAndComeBackUnchanged) {
  SavedEnvironment before;
  std::fesetround(FE_UPWARD);
  // A trap would kill the test. Some processors (most ARM64 ones) cannot
  // trap at all; there only the rounding and the flags are checked.
  const bool canTrap = EnableTraps(FE_DIVBYZERO | FE_INVALID | FE_OVERFLOW);
  std::feclearexcept(FE_ALL_EXCEPT);

  EXPECT_EQ(Calc("50", "38", "4").Texts(),
            (std::vector<std::string>{"2.755", "5.960", "2.4412", "146.063", "9.129"}));
  EXPECT_EQ(Calc("50", "1e19", "4").Texts().size(), 5u);
  EXPECT_THROW(Calc("50", "0", "4"), EZeroDivide);
  EXPECT_THROW(Calc("0", "38", "0"), EInvalidOp);

  const int traps = EnabledTraps();
  const int round = std::fegetround();
  const int raised = std::fetestexcept(kStandardFlags);
  before.Restore();
  if (canTrap) {
    EXPECT_EQ(traps, FE_DIVBYZERO | FE_INVALID | FE_OVERFLOW);
  }
  EXPECT_EQ(round, FE_UPWARD);
  EXPECT_EQ(raised, 0);
}

TEST(FloatEnvironment, UnderTheDefaultSettingsTheCallersFlagsComeBackAsTheyWere) {
  // The usual caller: default settings, maybe an inexact flag from its own
  // double arithmetic (which sits in the SSE unit).
  std::feclearexcept(FE_ALL_EXCEPT);
  EXPECT_EQ(Calc("50", "38", "4").Texts()[4], "9.129");
  EXPECT_THROW(Calc("50", "0", "4"), EZeroDivide);
  EXPECT_EQ(std::fetestexcept(kStandardFlags), 0);

  volatile double one = 1.0, three = 3.0;
  volatile double third = one / three;
  (void)third;
  ASSERT_EQ(std::fetestexcept(kStandardFlags), FE_INEXACT);
  EXPECT_EQ(Calc("1e-40", "38", "4").Texts()[4], "0.000");  // underflows on the way
  EXPECT_THROW(Calc("0", "38", "0"), EInvalidOp);
  EXPECT_EQ(std::fetestexcept(kStandardFlags), FE_INEXACT);
  std::feclearexcept(FE_ALL_EXCEPT);
}

TEST(Calculation, ASecondRunAfterAFailureComputesNormally) {
  EXPECT_THROW(Calc("50", "0", "4"), EZeroDivide);
  EXPECT_EQ(Calc("50", "38", "4").Texts()[4], "9.129");
}

}  // namespace
}  // namespace conolux
