// SPDX-License-Identifier: GPL-3.0-or-later
// The correctly rounded double functions: MPFR rounds each result once to 53
// bits in double's exponent range, then to the subnormal precision, which is
// exactly the rounding of IEEE 754 double arithmetic. Atan and Atan2 try
// the quick evaluation of double_atan.cpp first.
#include "double_functions.h"

#include <mpfr.h>

#include "double_atan.h"
#include "mpfr_exponent_range.h"

namespace conolux::correctly_rounded {
namespace {

using Unary = int (*)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t);
using Binary = int (*)(mpfr_ptr, mpfr_srcptr, mpfr_srcptr, mpfr_rnd_t);

// Double's exponent range for one rounding.
struct DoubleExponentRange : MpfrExponentRange {
  DoubleExponentRange() : MpfrExponentRange(kDoubleMinExponent, kDoubleMaxExponent) {}
};

double Rounded(Unary operation, double x) {
  const DoubleExponentRange range;
  MPFR_DECL_INIT(argument, 53);  // on the stack: no allocation per call
  MPFR_DECL_INIT(result, 53);
  mpfr_set_d(argument, x, MPFR_RNDN);  // exact: both are 53 bits wide
  const int ternary = operation(result, argument, MPFR_RNDN);
  mpfr_subnormalize(result, ternary, MPFR_RNDN);
  return mpfr_get_d(result, MPFR_RNDN);  // exact again
}

double Rounded(Binary operation, double x, double y) {
  const DoubleExponentRange range;
  MPFR_DECL_INIT(first, 53);
  MPFR_DECL_INIT(second, 53);
  MPFR_DECL_INIT(result, 53);
  mpfr_set_d(first, x, MPFR_RNDN);
  mpfr_set_d(second, y, MPFR_RNDN);
  const int ternary = operation(result, first, second, MPFR_RNDN);
  mpfr_subnormalize(result, ternary, MPFR_RNDN);
  return mpfr_get_d(result, MPFR_RNDN);
}

}  // namespace

double Sin(double x) { return Rounded(mpfr_sin, x); }
double Cos(double x) { return Rounded(mpfr_cos, x); }
double Tan(double x) { return Rounded(mpfr_tan, x); }
double Asin(double x) { return Rounded(mpfr_asin, x); }
double Acos(double x) { return Rounded(mpfr_acos, x); }
// atan x = atan2(x, 1), for every x.
double Atan(double x) {
  double value;
  if (detail::RoundSurely(detail::ApproximateAtan2(x, 1.0), &value)) return value;
  return Rounded(mpfr_atan, x);
}
double Atan2(double y, double x) {
  double value;
  if (detail::RoundSurely(detail::ApproximateAtan2(y, x), &value)) return value;
  return Rounded(mpfr_atan2, y, x);
}
double Exp(double x) { return Rounded(mpfr_exp, x); }
double Log(double x) { return Rounded(mpfr_log, x); }
double Log10(double x) { return Rounded(mpfr_log10, x); }
double Pow(double base, double exponent) { return Rounded(mpfr_pow, base, exponent); }

}  // namespace conolux::correctly_rounded
