// SPDX-License-Identifier: GPL-3.0-or-later
// The quick tan and cos against MPFR: the error bounds hold
// on the hardest arguments we can build, and the rounded results are the
// correctly rounded ones, whether the quick value or MPFR gives them.
#include "calc/tan_cos_approximation.h"

#include <gtest/gtest.h>
#include <mpfr.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "calc/extended.h"

namespace conolux {
namespace {

using detail::Approximation;
using MpfrFunction = int (*)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t);

// f(x) rounded once to extended.
Extended CorrectlyRounded(MpfrFunction f, double x) {
  MPFR_DECL_INIT(argument, 64);
  MPFR_DECL_INIT(result, 64);
  mpfr_set_d(argument, x, MPFR_RNDN);
  f(result, argument, MPFR_RNDN);
  return Extended(mpfr_get_ld(result, MPFR_RNDN));  // exact: long double holds 64 bits
}

// |approximation - f(x)| / its bound, f(x) taken to 256 bits.
double ErrorOverBound(const Approximation& approximation, MpfrFunction f, double x) {
  mpfr_t argument, exact, approximate, part;
  mpfr_inits2(256, argument, exact, approximate, part, static_cast<mpfr_ptr>(nullptr));
  mpfr_set_d(argument, x, MPFR_RNDN);
  f(exact, argument, MPFR_RNDN);
  mpfr_set_ld(approximate, static_cast<long double>(approximation.hi), MPFR_RNDN);
  mpfr_set_ld(part, static_cast<long double>(approximation.lo), MPFR_RNDN);
  mpfr_add(approximate, approximate, part, MPFR_RNDN);  // exact at 256 bits
  const auto boundScaled = static_cast<long double>(approximation.relativeBound *
                                                    (approximation.hi + approximation.lo));
  mpfr_mul_2si(approximate, approximate, approximation.exponent - 64, MPFR_RNDN);
  if (approximation.negative) mpfr_neg(approximate, approximate, MPFR_RNDN);
  mpfr_sub(approximate, approximate, exact, MPFR_RNDN);
  mpfr_abs(approximate, approximate, MPFR_RNDN);
  mpfr_mul_2si(approximate, approximate, 64 - approximation.exponent, MPFR_RNDN);
  const long double error = mpfr_get_ld(approximate, MPFR_RNDN);
  mpfr_clears(argument, exact, approximate, part, static_cast<mpfr_ptr>(nullptr));
  return static_cast<double>(error / boundScaled);
}

// The convergents' numerators p of pi/2 ~ p/q below 2^53: the integers
// nearest to a multiple of pi/2, whose reduction keeps least.
std::vector<double> NearMultiplesOfHalfPi() {
  std::vector<double> values;
  mpfr_t x, integer;
  mpfr_inits2(600, x, integer, static_cast<mpfr_ptr>(nullptr));
  mpfr_const_pi(x, MPFR_RNDN);
  mpfr_div_2ui(x, x, 1, MPFR_RNDN);
  double p0 = 1, p1 = 0;  // p_{n-1}, p_{n-2}
  for (int n = 0; n < 60; ++n) {
    mpfr_floor(integer, x);
    const double a = mpfr_get_d(integer, MPFR_RNDN);
    const double p = a * p0 + p1;
    if (p >= 0x1p53) break;
    values.push_back(p);
    p1 = p0;
    p0 = p;
    mpfr_sub(x, x, integer, MPFR_RNDN);
    if (mpfr_zero_p(x)) break;
    mpfr_ui_div(x, 1, x, MPFR_RNDN);
  }
  mpfr_clears(x, integer, static_cast<mpfr_ptr>(nullptr));
  return values;
}

// Arguments that test each step: the switch to reduction at 0.78, the table's
// points j/64 and the halfway points between them, both ends of the range,
// multiples of pi/2 near and far, the half angles of single beam angles, and
// plain random doubles of every size.
std::vector<double> Arguments() {
  std::vector<double> xs = {0x1p-32, 0x1.0000000000001p-32, 0x1.fffffffffffffp-32, 3 * 0x1p-32,
                            0.7799999999999999, 0.78, 0.7853981633974483, 1.5707963267948966,
                            3.141592653589793, 0x1.fffffffffffffp52, 1e15, -0.5, -2.0, -1e10};
  for (int j = 1; j <= 51; ++j) {
    for (const double d : {0.0, 1.0 / 128, -1.0 / 128, 0x1p-40, -0x1p-40}) {
      xs.push_back(j / 64.0 + d);
      xs.push_back(std::nextafter(j / 64.0 + d, 1.0));
    }
  }
  for (const double p : NearMultiplesOfHalfPi()) {
    for (const double x : {p, std::nextafter(p, 0.0), std::nextafter(p, 0x1p53)}) {
      if (x > 0.78 && x < 0x1p53) xs.push_back(x);
    }
  }
  std::mt19937_64 random(21);
  for (int i = 0; i < 3000; ++i) {
    // The half angle of a stored beam angle: a single halved.
    const float theta = std::ldexp(1.0f + static_cast<float>(random() % (1u << 23)) / (1u << 23),
                                   static_cast<int>(random() % 84) - 31);
    xs.push_back(static_cast<double>(theta) * 0.5);
    const double u = static_cast<double>(random() >> 11) * 0x1p-53;
    xs.push_back(std::ldexp(1 + u, static_cast<int>(random() % 85) - 32));
  }
  return xs;
}

TEST(TanCosApproximation, ErrorStaysWithinTheBound) {
  double worstTan = 0, worstCos = 0;
  int usable = 0;
  for (const double x : Arguments()) {
    const detail::TanCosApproximation a = detail::ApproximateTanCos(x);
    if (!a.tan.usable) continue;
    ++usable;
    const double tanRatio = ErrorOverBound(a.tan, mpfr_tan, x);
    const double cosRatio = ErrorOverBound(a.cos, mpfr_cos, x);
    EXPECT_LE(tanRatio, 1.0) << "tan " << std::hexfloat << x;
    EXPECT_LE(cosRatio, 1.0) << "cos " << std::hexfloat << x;
    worstTan = std::max(worstTan, tanRatio);
    worstCos = std::max(worstCos, cosRatio);
  }
  // Nearly all arguments get an approximation.
  EXPECT_GT(usable, 6000);
  RecordProperty("worst_tan_error_over_bound", std::to_string(worstTan));
  RecordProperty("worst_cos_error_over_bound", std::to_string(worstCos));
}

TEST(TanCosApproximation, RoundedResultsAreTheCorrectlyRoundedOnes) {
  for (const double x : Arguments()) {
    EXPECT_EQ(Tan(x), CorrectlyRounded(mpfr_tan, x)) << "tan " << std::hexfloat << x;
    EXPECT_EQ(Cos(x), CorrectlyRounded(mpfr_cos, x)) << "cos " << std::hexfloat << x;
    const TanAndCosine both = TanAndCos(x);
    EXPECT_EQ(both.tan, Tan(x));
    EXPECT_EQ(both.cos, Cos(x));
  }
}

// Where the quick value cannot decide, the result is still right: below
// 2^-32 and beyond 2^53, where no approximation is made, and where the
// exact value lies within the bound of a halfway point. cos of k · 2^-32
// for a small odd k is 1 - k² 2^-65 + k⁴ 2^-128/24: a hair above a halfway
// point below 1.
TEST(TanCosApproximation, ArgumentsTheQuickValueLeavesToMpfr) {
  for (const double x : {0x1p-33, -0x1p-60, 0x1p-1074, 0x1p53, 0x1p100, -0x1.8p200,
                         0x1p-32, 3 * 0x1p-32, 5 * 0x1p-32, 7 * 0x1p-32}) {
    EXPECT_EQ(Tan(x), CorrectlyRounded(mpfr_tan, x)) << "tan " << std::hexfloat << x;
    EXPECT_EQ(Cos(x), CorrectlyRounded(mpfr_cos, x)) << "cos " << std::hexfloat << x;
  }
  Extended unused;
  EXPECT_FALSE(detail::RoundSurely(detail::ApproximateTanCos(3 * 0x1p-32).cos, &unused));
  EXPECT_TRUE(std::isnan(static_cast<double>(Tan(NAN))));
  EXPECT_TRUE(std::isnan(static_cast<double>(Cos(INFINITY))));
  EXPECT_EQ(Cos(0.0), Extended(1));
  EXPECT_TRUE(SignBit(Tan(-0.0)));
}

// The rounding test on made-up approximations around 2^63 .. 2^64, where a
// unit is 1 and the halfway points lie at odd halves (quarters below 2^63).
TEST(TanCosApproximation, RoundsOnlyWhenTheWholeBoundRoundsAlike) {
  const struct {
    long double hi, lo, relativeBound;
    bool sure;
    long double rounded;  // at exponent 64: the value itself
  } cases[] = {
      {0x1p63L + 10, 0.25L, 0x1p-70L, true, 0x1p63L + 10},         // clear of any halfway point
      {0x1p63L + 10, 0.75L, 0x1p-70L, true, 0x1p63L + 11},         // rounds up
      {0x1p63L + 10, 0.5L - 0x1p-8L, 0x1p-75L, true, 0x1p63L + 10},  // 2^-8 away, bound 2^-12
      {0x1p63L + 10, 0.5L - 0x1p-8L, 0x1p-70L, false, 0},          // bound 2^-7 reaches it
      // 2^-30 from a halfway point is far enough for a bound of 2^-37: a
      // cos h = 1 - h²/2 + ... whose first two terms land on one is decided
      {0x1p63L + 10, 0.5L - 0x1p-30L, 0x1p-100L, true, 0x1p63L + 10},
      {0x1p63L + 10, 0.5L + 0x1p-8L, 0x1p-70L, false, 0},
      {0x1p62L + 4, 0.25L - 0x1p-11L, 0x1p-72L, false, 0},  // below 2^63 the gap is 1/4
      {0x1p62L + 4, 0.125L, 0x1p-72L, true, 0x1p62L + 4},
  };
  for (const auto& c : cases) {
    // Every value here is exact in an extended number.
    const Approximation approximation{Extended(c.hi), Extended(c.lo), Extended(c.relativeBound),
                                      64, false, true};
    Extended rounded = 0;
    EXPECT_EQ(detail::RoundSurely(approximation, &rounded), c.sure) << c.lo;
    if (c.sure) {
      EXPECT_EQ(rounded, Extended(c.rounded)) << c.lo;
    }
  }
  Extended rounded = 0;
  ASSERT_TRUE(detail::RoundSurely(
      {Extended(0x1p63L + 1), Extended(0.25), Extended(0x1p-70), 10, true, true}, &rounded));
  EXPECT_EQ(rounded, Extended(-(0x1p63L + 1) * 0x1p-54L));
  EXPECT_FALSE(detail::RoundSurely({}, &rounded));
}

}  // namespace
}  // namespace conolux
