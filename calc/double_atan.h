// SPDX-License-Identifier: GPL-3.0-or-later
// atan2 of two doubles evaluated in double-double arithmetic, with a proven
// bound on the error. correctly_rounded::Atan and Atan2 round it to double
// whenever the bound shows that no other rounding is possible, and ask MPFR
// otherwise (one call in a few hundred).
#pragma once

namespace conolux::detail {

// atan2(y, x) lies within relativeBound · |hi| of hi + lo, |lo| being at
// most half a unit of hi. `usable` is false where no such value was made:
// NaN, infinite or zero arguments, either beyond 2^±400 in size, or a
// ratio |y/x| or |x/y| below 2^-300.
//   ApproximateAtan2(1, 1): hi + lo = pi/4 within 2^-63 · pi/4
struct DoubleDouble {
  double hi = 0, lo = 0, relativeBound = 0;
  bool usable = false;
};

DoubleDouble ApproximateAtan2(double y, double x);

// hi + lo rounded to double, when every value within the bound rounds the
// same way; false when one of them might round otherwise.
bool RoundSurely(const DoubleDouble& approximation, double* rounded);

}  // namespace conolux::detail
