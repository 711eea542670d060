// SPDX-License-Identifier: GPL-3.0-or-later
// tan, cos, exp and log of the x87 path, correctly rounded to extended, as
// the portable path's are, so that both give the same bits for every entry.
//
// tan and cos run on every calculation: they come from the quick evaluation
// of x87_tan_cos.cpp, good to about 2^-120, whenever its bound shows that no
// value within it rounds otherwise. That leaves MPFR the values within about
// 2^-119 of a halfway point between two extended numbers (none among the
// half angles of 4 million random beam angles) and the arguments whose
// reduction comes within 2^-55 of a multiple of pi/2; below 2^-32 the
// results are plain, and from 2^53 on the calculation takes neither. The C
// library's own tanl and cosl are not used: they miss the correctly rounded
// value on a few percent of arguments, and their error has no proven bound.
//
// exp and log serve only the side of the square, and only for a root within
// 2^-50 of a halfway point between two singles (illumination.cpp), one
// single in 2^24: they are MPFR's every time.
#include <mpfr.h>

#include <cmath>

#include "extended.h"
#include "x87_tan_cos.h"

namespace conolux {
namespace {

// `operation` of x rounded once to extended, subnormals included: the same
// rounding as the portable type's.
Extended Rounded(int (*operation)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t), long double x) {
  const mpfr_exp_t emin = mpfr_get_emin(), emax = mpfr_get_emax();
  // 2^-16445 = 0.1 × 2^-16444 is the smallest subnormal; the largest value
  // lies just below 2^16384.
  mpfr_set_emin(-16444);
  mpfr_set_emax(16384);
  MPFR_DECL_INIT(argument, 64);  // on the stack: no allocation per call
  MPFR_DECL_INIT(result, 64);
  mpfr_set_ld(argument, x, MPFR_RNDN);  // exact: both are 64 bits wide
  const int ternary = operation(result, argument, MPFR_RNDN);
  mpfr_subnormalize(result, ternary, MPFR_RNDN);
  const long double value = mpfr_get_ld(result, MPFR_RNDN);  // exact again
  mpfr_set_emin(emin);
  mpfr_set_emax(emax);
  return value;
}

// For 0 < |x| < 2^-32, tan x = x + x³/3 + ... lies above x by less than
// half a unit of x, and cos x = 1 - x²/2 + ... below 1 by less than half a
// unit under 1 (2^-65): they round to x and to 1.
constexpr double kPlainBelow = 0x1p-32;

Extended RoundedTan(const detail::Approximation& approximation, double x) {
  long double value;
  if (detail::RoundSurely(approximation, &value)) return value;
  if (x != 0 && std::fabs(x) < kPlainBelow) return x;
  return Rounded(mpfr_tan, x);
}

Extended RoundedCos(const detail::Approximation& approximation, double x) {
  long double value;
  if (detail::RoundSurely(approximation, &value)) return value;
  if (std::fabs(x) < kPlainBelow) return 1;
  return Rounded(mpfr_cos, x);
}

}  // namespace

Extended Tan(double x) { return RoundedTan(detail::ApproximateTanCos(x).tan, x); }
Extended Cos(double x) { return RoundedCos(detail::ApproximateTanCos(x).cos, x); }
TanAndCosine TanAndCos(double x) {
  const detail::TanCosApproximation approximation = detail::ApproximateTanCos(x);
  return {RoundedTan(approximation.tan, x), RoundedCos(approximation.cos, x)};
}
Extended Exp(Extended x) { return Rounded(mpfr_exp, x); }
Extended Log(Extended x) { return Rounded(mpfr_log, x); }

}  // namespace conolux
