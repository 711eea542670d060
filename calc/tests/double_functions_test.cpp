// SPDX-License-Identifier: GPL-3.0-or-later
// The correctly rounded double functions against MPFR taken to 256 bits and
// rounded once to double: special values, exact cases, and seeded random
// arguments over the whole exponent range and the ranges the lamp and room
// modules use.
#include "calc/double_functions.h"

#include "calc/double_atan.h"

#include <gtest/gtest.h>
#include <mpfr.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

namespace conolux {
namespace {

namespace cr = correctly_rounded;
using Unary = int (*)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t);
using Binary = int (*)(mpfr_ptr, mpfr_srcptr, mpfr_srcptr, mpfr_rnd_t);

// f(x) to 256 bits, then rounded to double (subnormals as double's): a
// double rounding that differs from a single one only for values within
// 2^-200 of a halfway point, which no transcendental value of a double
// comes near.
double Reference(Unary f, double x) {
  MPFR_DECL_INIT(argument, 53);
  MPFR_DECL_INIT(result, 256);
  mpfr_set_d(argument, x, MPFR_RNDN);
  f(result, argument, MPFR_RNDN);
  return mpfr_get_d(result, MPFR_RNDN);
}

double Reference(Binary f, double x, double y) {
  MPFR_DECL_INIT(first, 53);
  MPFR_DECL_INIT(second, 53);
  MPFR_DECL_INIT(result, 256);
  mpfr_set_d(first, x, MPFR_RNDN);
  mpfr_set_d(second, y, MPFR_RNDN);
  f(result, first, second, MPFR_RNDN);
  return mpfr_get_d(result, MPFR_RNDN);
}

// Same bits, or both NaN.
::testing::AssertionResult SameDouble(double actual, double expected) {
  if (std::isnan(actual) && std::isnan(expected)) return ::testing::AssertionSuccess();
  if (std::bit_cast<std::uint64_t>(actual) == std::bit_cast<std::uint64_t>(expected)) {
    return ::testing::AssertionSuccess();
  }
  char text[96];
  std::snprintf(text, sizeof text, "%a, expected %a", actual, expected);
  return ::testing::AssertionFailure() << text;
}

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
constexpr double kSmallest = std::numeric_limits<double>::denorm_min();

TEST(DoubleFunctions, SpecialAndExactValues) {
  struct Case {
    const char* what;
    double actual, expected;
  } const cases[] = {
      {"atan2(1, 1) = pi/4", cr::Atan2(1, 1), 0x1.921fb54442d18p-1},
      {"atan2(+0, -1) = pi", cr::Atan2(0.0, -1), 0x1.921fb54442d18p+1},
      {"atan2(-0, -1) = -pi", cr::Atan2(-0.0, -1), -0x1.921fb54442d18p+1},
      {"atan2(-0, +1) = -0", cr::Atan2(-0.0, 1), -0.0},
      {"atan2(1, 0) = pi/2", cr::Atan2(1, 0), 0x1.921fb54442d18p+0},
      {"atan2(-inf, -inf) = -3pi/4", cr::Atan2(-kInf, -kInf), -0x1.2d97c7f3321d2p+1},
      {"atan2(nan, 1)", cr::Atan2(kNan, 1), kNan},
      {"atan(inf) = pi/2", cr::Atan(kInf), 0x1.921fb54442d18p+0},
      {"atan(-0) = -0", cr::Atan(-0.0), -0.0},
      {"atan of a subnormal is itself", cr::Atan(kSmallest), kSmallest},
      {"atan(1e300) = pi/2", cr::Atan(1e300), 0x1.921fb54442d18p+0},
      {"cos(2^-30) = 1", cr::Cos(0x1p-30), 1},
      {"sin(-0) = -0", cr::Sin(-0.0), -0.0},
      {"sin(inf) = NaN", cr::Sin(kInf), kNan},
      {"tan(pi/4 as a double) just below 1", cr::Tan(0x1.921fb54442d18p-1), 0x1.fffffffffffffp-1},
      {"asin(1) = pi/2", cr::Asin(1), 0x1.921fb54442d18p+0},
      {"acos(-1) = pi", cr::Acos(-1), 0x1.921fb54442d18p+1},
      {"acos(2) = NaN", cr::Acos(2), kNan},
      {"exp(-745) is the smallest subnormal", cr::Exp(-745), kSmallest},
      {"exp(710) overflows", cr::Exp(710), kInf},
      {"exp(0) = 1", cr::Exp(0), 1},
      {"log(1) = +0", cr::Log(1), 0.0},
      {"log(0) = -inf", cr::Log(0), -kInf},
      {"log(-1) = NaN", cr::Log(-1), kNan},
      {"log10(1000) = 3", cr::Log10(1000), 3},
      {"log10(1e-300) = -300", cr::Log10(1e-300), -300},
      {"pow(5, 0.5) = sqrt 5", cr::Pow(5, 0.5), 0x1.1e3779b97f4a8p+1},
      {"pow(5, log10 20)", cr::Pow(5, cr::Log10(20)), Reference(mpfr_pow, 5, Reference(mpfr_log10, 20))},
      {"pow(2, -1074) exact", cr::Pow(2, -1074), kSmallest},
      {"pow(-8, 1/3) = NaN", cr::Pow(-8, 1.0 / 3), kNan},
      {"pow(-2, 3) = -8", cr::Pow(-2, 3), -8},
      {"pow(nan, 0) = 1", cr::Pow(kNan, 0), 1},
  };
  for (const Case& c : cases) EXPECT_TRUE(SameDouble(c.actual, c.expected)) << c.what;
}

TEST(DoubleFunctions, GiveBackTheCallersExponentRange) {
  const mpfr_exp_t emin = mpfr_get_emin(), emax = mpfr_get_emax();
  cr::Exp(-745);
  cr::Atan2(1e-300, 3);
  EXPECT_EQ(mpfr_get_emin(), emin);
  EXPECT_EQ(mpfr_get_emax(), emax);
}

// A double with a random sign, significand and an exponent drawn evenly
// from [lowExponent, highExponent).
double RandomDouble(std::mt19937_64& random, int lowExponent, int highExponent) {
  std::uniform_int_distribution<int> exponent(lowExponent, highExponent - 1);
  const double significand = 1 + static_cast<double>(random() >> 12) * 0x1p-52;
  const double magnitude = std::ldexp(significand, exponent(random));
  return (random() & 1) ? -magnitude : magnitude;
}

struct UnaryFunction {
  const char* name;
  double (*function)(double);
  Unary reference;
  int lowExponent, highExponent;
};

TEST(DoubleFunctions, UnaryFunctionsAgreeWithMpfrOnRandomArguments) {
  const UnaryFunction functions[] = {
      {"sin", cr::Sin, mpfr_sin, -40, 60},     {"cos", cr::Cos, mpfr_cos, -40, 60},
      {"tan", cr::Tan, mpfr_tan, -40, 60},     {"asin", cr::Asin, mpfr_asin, -40, 1},
      {"acos", cr::Acos, mpfr_acos, -40, 1},   {"atan", cr::Atan, mpfr_atan, -1074, 1024},
      {"atan", cr::Atan, mpfr_atan, -30, 30},  {"exp", cr::Exp, mpfr_exp, -60, 10},
      {"log", cr::Log, mpfr_log, -1074, 1024}, {"log10", cr::Log10, mpfr_log10, -1074, 1024},
  };
  std::mt19937_64 random(31);
  for (const UnaryFunction& f : functions) {
    for (int i = 0; i < 20000; ++i) {
      double x = RandomDouble(random, f.lowExponent, f.highExponent);
      if (f.reference == mpfr_log || f.reference == mpfr_log10) x = std::fabs(x);
      ASSERT_TRUE(SameDouble(f.function(x), Reference(f.reference, x))) << f.name << std::hexfloat << " " << x;
    }
  }
}

TEST(DoubleFunctions, Atan2AndPowAgreeWithMpfrOnRandomArguments) {
  std::mt19937_64 random(32);
  for (int i = 0; i < 40000; ++i) {
    // Near and far ratios, every quadrant: a lamp's direction from points
    // of a room, and arguments across the whole range.
    const bool room = i % 2 == 0;
    const double y = room ? RandomDouble(random, -8, 8) : RandomDouble(random, -1074, 1024);
    const double x = room ? RandomDouble(random, -8, 8) : RandomDouble(random, -1074, 1024);
    ASSERT_TRUE(SameDouble(cr::Atan2(y, x), Reference(mpfr_atan2, y, x))) << std::hexfloat << y << " " << x;
    const double base = std::fabs(RandomDouble(random, -20, 20));
    const double exponent = RandomDouble(random, -6, 6);
    ASSERT_TRUE(SameDouble(cr::Pow(base, exponent), Reference(mpfr_pow, base, exponent)))
        << std::hexfloat << base << " " << exponent;
  }
}

// |hi + lo - atan2(y, x)| / (bound · |hi|), atan2 taken to 256 bits.
double ErrorOverBound(const detail::DoubleDouble& approximation, double y, double x) {
  mpfr_t exact, approximate;
  mpfr_inits2(256, exact, approximate, static_cast<mpfr_ptr>(nullptr));
  MPFR_DECL_INIT(first, 53);
  MPFR_DECL_INIT(second, 53);
  mpfr_set_d(first, y, MPFR_RNDN);
  mpfr_set_d(second, x, MPFR_RNDN);
  mpfr_atan2(exact, first, second, MPFR_RNDN);
  mpfr_set_d(approximate, approximation.hi, MPFR_RNDN);
  mpfr_add_d(approximate, approximate, approximation.lo, MPFR_RNDN);  // exact at 256 bits
  mpfr_sub(approximate, approximate, exact, MPFR_RNDN);
  mpfr_div_d(approximate, approximate, approximation.relativeBound * std::fabs(approximation.hi), MPFR_RNDN);
  const double ratio = std::fabs(mpfr_get_d(approximate, MPFR_RNDN));
  mpfr_clears(exact, approximate, static_cast<mpfr_ptr>(nullptr));
  return ratio;
}

// The quick atan2 stays well within its bound, on random directions and on
// those that stress its reduction: ratios on and beside the table's points
// k/128, beside 1 (where the quadrant turns) and tiny ones, in every
// quadrant. Where it rounds, it rounds as MPFR does.
TEST(DoubleFunctions, QuickAtan2StaysWithinItsBound) {
  std::mt19937_64 random(33);
  std::uniform_int_distribution<int> step(0, 128), nudge(-4, 4), kind(0, 3);
  double worst = 0;
  int quick = 0, cases = 0;
  for (int i = 0; i < 60000; ++i) {
    double y, x = RandomDouble(random, -20, 20);
    switch (kind(random)) {
      case 0: y = RandomDouble(random, -20, 20); break;
      case 1: y = x * (step(random) / 128.0) + nudge(random) * std::fabs(x) * 0x1p-52; break;
      case 2: y = x * RandomDouble(random, -300, -200); break;
      default: y = x * (1 + nudge(random) * 0x1p-52); break;
    }
    if (random() & 1) std::swap(x, y);
    const detail::DoubleDouble approximation = detail::ApproximateAtan2(y, x);
    if (!approximation.usable) continue;
    ++cases;
    worst = std::max(worst, ErrorOverBound(approximation, y, x));
    double rounded;
    if (detail::RoundSurely(approximation, &rounded)) {
      ++quick;
      ASSERT_TRUE(SameDouble(rounded, Reference(mpfr_atan2, y, x))) << std::hexfloat << y << " " << x;
    }
  }
  EXPECT_LT(worst, 1.0 / 8) << "the error analysis of double_atan.cpp no longer holds with its margin";
  EXPECT_GT(cases, 50000);
  EXPECT_GT(quick, cases * 0.99);  // MPFR for the few near a halfway point
}

}  // namespace
}  // namespace conolux
