// SPDX-License-Identifier: GPL-3.0-or-later
// tan and cos of a double, evaluated with 128-bit integers to far more than
// the 64 bits of an extended result, with a proven bound on the error. Tan
// and Cos, on both paths, round these to extended whenever the bound shows
// that no other rounding is possible, and ask MPFR otherwise. The few steps
// done in extended arithmetic give the same bits on both paths, as every
// extended operation does.
#pragma once

#include "extended.h"

namespace conolux::detail {

// An approximation of a function's value: the value's magnitude is within
// relativeBound · (hi + lo) of (hi + lo) · 2^(exponent - 64), hi + lo being
// an exact sum with 2^62 < hi <= 2^64 and |lo| < 8; `negative` is its sign.
// `usable` is false where no such approximation was made: NaN, infinite and
// small arguments (|x| < 2^-32), |x| >= 2^53, and an argument whose
// reduction lands too close to a multiple of pi/2 to keep its bits.
struct Approximation {
  Extended hi = 0, lo = 0, relativeBound = 0;
  int exponent = 0;
  bool negative = false, usable = false;
};

struct TanCosApproximation {
  Approximation tan, cos;
};

// Both approximations for x, for 2^-32 <= |x| < 2^53. Each bound is at most
// a few 2^-120 of the value for an argument below pi/4 in size; beyond, it
// grows as the reduced argument r = x - k pi/2 shrinks, by 2^-125 / |r|.
//   ApproximateTanCos(1.0).cos: (hi + lo) · 2^-64 = 0.54030230586813971740...
TanCosApproximation ApproximateTanCos(double x);

// The approximation rounded to extended, to nearest, when every value within
// its bound rounds the same way; false when one of them might round otherwise.
bool RoundSurely(const Approximation& approximation, Extended* rounded);

}  // namespace conolux::detail
