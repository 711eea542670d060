// SPDX-License-Identifier: GPL-3.0-or-later
// tan, cos, exp and log of the x87 path, correctly rounded by MPFR, for C
// libraries whose long double functions cannot be used. MinGW's tanl and
// cosl leave the argument's reduction to the x87 instructions, which reduce
// with a 66-bit approximation of π: an angle of 10^13 degrees and more comes
// out with other digits than on Linux (1,312 of 100,000 generated lines).
// The arithmetic stays on the x87; only these four calls cost more.
#include <mpfr.h>

#include "extended.h"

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

}  // namespace

Extended Tan(double x) { return Rounded(mpfr_tan, x); }
Extended Cos(double x) { return Rounded(mpfr_cos, x); }
Extended Exp(Extended x) { return Rounded(mpfr_exp, x); }
Extended Log(Extended x) { return Rounded(mpfr_log, x); }

}  // namespace conolux
