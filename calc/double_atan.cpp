// SPDX-License-Identifier: GPL-3.0-or-later
// How the approximation gets its bound. Units: u = 2^-53, a double's
// relative rounding error; "DD" is an unevaluated sum hi + lo of doubles.
// Every operation is a double +, -, * or /, correctly rounded everywhere
// (no contraction, no extended evaluation: see the check below), so the
// approximation, like the final result, has the same bits on every build.
//
// Quotient. With a = |y|, b = |x| and the smaller over the larger, t = a/b
// in (0, 1] is taken as th + tl: th = fl(a/b), and the remainder
// a - th·b, exactly representable, is found exactly with Dekker's product
// and Sterbenz's lemma; tl = fl(remainder / b). Relative error below u².
//
// Reduction. c = k/128 is the nearest such to th, so |th - c| <= 1/256.
// For k = 0, v = t. Otherwise atan t = atan c + atan v with
// v = (t - c) / (1 + t·c): th - c is exact (Sterbenz, c/2 <= th <= 2c),
// 1 + t·c is formed with Dekker's product and a two-sum within 2u², and
// the quotient in DD as above, within 4u² relative. |v| <= 1/256. atan c
// comes from a table of DDs made from MPFR at 200 bits, within u² relative.
//
// Series. atan v = v + v·w·Q(w), w = v², with
// Q(w) = -1/3 + w/5 - w²/7 + w³/9 (alternating, shrinking terms: the first
// left off, |v|^11/11, is below 2^-91 |v|). With w <= 2^-16 the correction
// v·w·Q is below 2^-17.5 |v|; it is computed in plain double from vh alone:
// w (1 rounding, 1u), the Horner sum (the constants' roundings and the last
// addition dominate, 2.1u), the two products (2u), and vl left out (3u):
// 8.1u of it, below 2^-67.4 |v|. With |atan v| >= |v| (1 - 2^-16), atan v
// is within 2^-67.3 relative.
//
// Sum. For k >= 1 the table value and atan v can differ in sign; as
// t >= 1/256 >= |v| and atan t >= 0.78 t, the error above is below
// 1.3 · 2^-67.3 of atan t, 2^-66.9, and the table's u² and the DD sum's
// roundings (three additions of terms below 2u |result|: 2^-103) add
// nothing that shows. So atan t is within 2^-66.8 relative.
//
// Quadrants. pi/2 - atan t (when |y| > |x|) and pi - that (when x < 0) are
// at least as large as the part subtracted, so the relative error does not
// grow beyond the DD constants' (u², pi/2 and pi to 107 bits) and one DD
// subtraction's: within 2^-66.7. The sign is exact.
//
// The bound used is 2^-63, 13 times that. Values within it of a halfway
// point between two doubles, about one in 2^9, go to MPFR.
// calc/tests/double_functions_test.cpp measures the error against MPFR at
// 256 bits and checks that the bound holds.
#include "double_atan.h"

#include <mpfr.h>

#include <array>
#include <cfloat>
#include <cmath>

#if !defined(FLT_EVAL_METHOD) || FLT_EVAL_METHOD != 0
#error "the double-double arithmetic needs double operations rounded to double"
#endif

namespace conolux::detail {
namespace {

struct DD {
  double hi, lo;
};

// a + b exactly, for |a| >= |b| or a == 0.
inline DD FastTwoSum(double a, double b) {
  const double s = a + b;
  return {s, b - (s - a)};
}

// a + b exactly, any order.
inline DD TwoSum(double a, double b) {
  const double s = a + b;
  const double bb = s - a;
  return {s, (a - (s - bb)) + (b - bb)};
}

// Veltkamp's split: a = high + low, each with at most 26 significant bits,
// for |a| < 2^996.
inline DD Split(double a) {
  constexpr double kSplitter = 134217729.0;  // 2^27 + 1
  const double c = kSplitter * a;
  const double high = c - (c - a);
  return {high, a - high};
}

// a · b exactly (Dekker), for products far from overflow and underflow.
inline DD TwoProduct(double a, double b) {
  const double p = a * b;
  const DD as = Split(a), bs = Split(b);
  const double error = ((as.hi * bs.hi - p) + as.hi * bs.lo + as.lo * bs.hi) + as.lo * bs.lo;
  return {p, error};
}

// n / d for DDs, d > 0, within 4u² relative.
inline DD Divide(DD n, DD d) {
  const double q = n.hi / d.hi;
  const DD p = TwoProduct(q, d.hi);
  const double remainder = (((n.hi - p.hi) - p.lo) + n.lo) - q * d.lo;
  return FastTwoSum(q, remainder / d.hi);
}

// a - b for DDs with a >= b >= 0 in size.
inline DD Subtract(DD a, DD b) {
  const DD s = TwoSum(a.hi, -b.hi);
  return FastTwoSum(s.hi, s.lo + (a.lo - b.lo));
}

constexpr int kSteps = 128;  // the table's points c = k/128

// atan(k/128) for k = 0 .. 128, made once from MPFR.
const std::array<DD, kSteps + 1>& AtanTable() {
  static const std::array<DD, kSteps + 1> table = [] {
    std::array<DD, kSteps + 1> values{};
    mpfr_t value, rest;
    mpfr_inits2(200, value, rest, static_cast<mpfr_ptr>(nullptr));
    for (int k = 0; k <= kSteps; ++k) {
      mpfr_set_si(value, k, MPFR_RNDN);
      mpfr_div_si(value, value, kSteps, MPFR_RNDN);  // exact
      mpfr_atan(value, value, MPFR_RNDN);
      values[k].hi = mpfr_get_d(value, MPFR_RNDN);
      mpfr_sub_d(rest, value, values[k].hi, MPFR_RNDN);
      values[k].lo = mpfr_get_d(rest, MPFR_RNDN);
    }
    mpfr_clears(value, rest, static_cast<mpfr_ptr>(nullptr));
    return values;
  }();
  return table;
}

// atan t for 2^-300 <= t <= 1 given as a DD, within 2^-66.8 relative.
DD AtanOfRatio(DD t) {
  const int k = static_cast<int>(t.hi * kSteps + 0.5);
  const double c = static_cast<double>(k) / kSteps;
  DD v = t;
  if (k > 0) {
    const DD numerator = TwoSum(t.hi - c, t.lo);
    const DD product = TwoProduct(t.hi, c);
    const DD one = TwoSum(1.0, product.hi);
    const DD denominator = FastTwoSum(one.hi, one.lo + (product.lo + t.lo * c));
    v = Divide(numerator, denominator);
  }
  const double w = v.hi * v.hi;
  const double q = -1.0 / 3 + w * (1.0 / 5 + w * (-1.0 / 7 + w * (1.0 / 9)));
  const double correction = v.hi * (w * q);
  const DD& a = AtanTable()[k];
  const DD sum = TwoSum(a.hi, v.hi);
  return FastTwoSum(sum.hi, sum.lo + ((a.lo + v.lo) + correction));
}

constexpr DD kHalfPi = {0x1.921fb54442d18p+0, 0x1.1a62633145c07p-54};
constexpr DD kPi = {0x1.921fb54442d18p+1, 0x1.1a62633145c07p-53};
constexpr double kLargest = 0x1p400, kSmallest = 0x1p-400, kSmallestRatio = 0x1p-300;

}  // namespace

DoubleDouble ApproximateAtan2(double y, double x) {
  const double a = std::fabs(y), b = std::fabs(x);
  // Also false for NaN, whose comparisons are all false.
  if (!(a >= kSmallest && a <= kLargest && b >= kSmallest && b <= kLargest)) return {};
  const bool steep = a > b;
  const double numerator = steep ? b : a, denominator = steep ? a : b;
  const double th = numerator / denominator;
  if (th < kSmallestRatio) return {};
  const DD product = TwoProduct(th, denominator);
  const double remainder = (numerator - product.hi) - product.lo;  // exact
  DD angle = AtanOfRatio(FastTwoSum(th, remainder / denominator));
  if (steep) angle = Subtract(kHalfPi, angle);
  if (x < 0) angle = Subtract(kPi, angle);
  if (y < 0) angle = {-angle.hi, -angle.lo};
  return {angle.hi, angle.lo, 0x1p-63, true};
}

bool RoundSurely(const DoubleDouble& approximation, double* rounded) {
  if (!approximation.usable) return false;
  const double magnitude = std::fabs(approximation.hi);
  // Half the gap to the neighbour below in size, the narrower one when hi
  // is a power of two: what |lo| plus the error must stay under.
  const double halfGap = (magnitude - std::nextafter(magnitude, 0.0)) / 2;
  const double error = approximation.relativeBound * magnitude;
  // Rounded up or exact, the sum below halfGap (a power of two) means the
  // exact sum is below it too.
  if (std::fabs(approximation.lo) + error >= halfGap) return false;
  *rounded = approximation.hi;
  return true;
}

}  // namespace conolux::detail
