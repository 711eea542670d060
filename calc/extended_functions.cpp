// SPDX-License-Identifier: GPL-3.0-or-later
// tan, cos, exp and log, correctly rounded to extended, the same on both
// paths, so that every build gives the same bits for every entry.
//
// tan and cos run on every calculation: they come from the quick evaluation
// of tan_cos_approximation.cpp, good to about 2^-120, whenever its bound
// shows that no value within it rounds otherwise. That leaves the fallback (MPFR) the
// values within about 2^-119 of a halfway point between two extended
// numbers (none among the half angles of 4 million random beam angles) and
// the arguments whose reduction comes within 2^-55 of a multiple of pi/2;
// below 2^-32 the results are plain, and from 2^53 on the calculation takes
// neither. The C library's own tanl and cosl are not used: they miss the
// correctly rounded value on a few percent of arguments, and their error has
// no proven bound.
//
// exp and log serve only the side of the square, and only for a root within
// 2^-50 of a halfway point between two singles (illumination.cpp), one
// single in 2^24: they come from the fallback every time.
//
// The fallback, MPFR or none, is extended_fallback.h's; this file needs
// neither MPFR nor GMP.
#include <cmath>

#include "extended.h"
#include "extended_fallback.h"
#include "tan_cos_approximation.h"

namespace conolux {
namespace {

// For 0 < |x| < 2^-32, tan x = x + x³/3 + ... lies above x by less than
// half a unit of x, and cos x = 1 - x²/2 + ... below 1 by less than half a
// unit under 1 (2^-65): they round to x and to 1. tan ±0 is ±0 exactly.
constexpr double kPlainBelow = 0x1p-32;

Extended RoundedTan(const detail::Approximation& approximation, double x) {
  Extended value;
  if (detail::RoundSurely(approximation, &value)) return value;
  if (std::fabs(x) < kPlainBelow) return x;
  return detail::SlowTan(x);
}

Extended RoundedCos(const detail::Approximation& approximation, double x) {
  Extended value;
  if (detail::RoundSurely(approximation, &value)) return value;
  if (std::fabs(x) < kPlainBelow) return 1;
  return detail::SlowCos(x);
}

}  // namespace

Extended Tan(double x) { return RoundedTan(detail::ApproximateTanCos(x).tan, x); }
Extended Cos(double x) { return RoundedCos(detail::ApproximateTanCos(x).cos, x); }
TanAndCosine TanAndCos(double x) {
  const detail::TanCosApproximation approximation = detail::ApproximateTanCos(x);
  return {RoundedTan(approximation.tan, x), RoundedCos(approximation.cos, x)};
}

}  // namespace conolux
