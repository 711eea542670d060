// SPDX-License-Identifier: GPL-3.0-or-later
// tan, cos, exp and log, correctly rounded to extended, the same on both
// paths, so that every build gives the same bits for every entry.
//
// tan and cos run on every calculation: they come from the quick evaluation
// of tan_cos_approximation.cpp, good to about 2^-120, whenever its bound
// shows that no value within it rounds otherwise. That leaves MPFR the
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
// single in 2^24: they are MPFR's every time.
#include <mpfr.h>

#include <cmath>

#include "extended.h"
#include "tan_cos_approximation.h"

namespace conolux {
namespace {

static_assert(GMP_NUMB_BITS == 64 && sizeof(mp_limb_t) == sizeof(std::uint64_t),
              "an extended significand is handed to MPFR as one 64-bit limb");

constexpr mpfr_prec_t kPrecision = 64;
constexpr std::uint64_t kLeadingBit = std::uint64_t{1} << 63;
constexpr int kSpecialExponent = 0x7FFF;
// In MPFR's terms a value is 0.1b…b × 2^e: an extended value with biased
// exponent b >= 1 has e = b - 16382. The smallest subnormal, 2^-16445, is
// 0.1 × 2^-16444; the largest value lies just below 2^16384.
constexpr int kMpfrFromBiased = 16382;
constexpr mpfr_exp_t kMinExponent = -16444;
constexpr mpfr_exp_t kMaxExponent = 16384;

// MPFR's exponent range is a per-thread setting; each use sets the extended
// one and gives the caller's back, so other MPFR users see no change.
class ExtendedExponentRange {
 public:
  ExtendedExponentRange() : emin_(mpfr_get_emin()), emax_(mpfr_get_emax()) {
    mpfr_set_emin(kMinExponent);
    mpfr_set_emax(kMaxExponent);
  }
  ~ExtendedExponentRange() {
    mpfr_set_emin(emin_);
    mpfr_set_emax(emax_);
  }
  ExtendedExponentRange(const ExtendedExponentRange&) = delete;
  ExtendedExponentRange& operator=(const ExtendedExponentRange&) = delete;

 private:
  mpfr_exp_t emin_, emax_;
};

// v as a 64-bit MPFR number whose significand is *limb: nothing allocates.
void ToMpfr(Extended v, mpfr_ptr x, mp_limb_t* limb) {
  const ExtendedBits bits = ToBits(v);
  const bool negative = (bits.signAndExponent & 0x8000) != 0;
  const int biased = bits.signAndExponent & kSpecialExponent;
  int kind = MPFR_REGULAR_KIND;
  mpfr_exp_t exponent = 0;
  *limb = bits.significand;
  if (biased == kSpecialExponent) {
    kind = bits.significand == kLeadingBit ? MPFR_INF_KIND : MPFR_NAN_KIND;
  } else if (bits.significand == 0) {
    kind = MPFR_ZERO_KIND;
  } else {
    const int zeros = __builtin_clzll(bits.significand);  // a subnormal's
    *limb = bits.significand << zeros;
    exponent = (biased != 0 ? biased : 1) - kMpfrFromBiased - zeros;
  }
  mpfr_custom_init_set(x, negative ? -kind : kind, exponent, kPrecision, limb);
}

// A 64-bit MPFR number within the extended range, subnormalized, as the
// extended value it is.
Extended FromMpfr(mpfr_srcptr x) {
  const std::uint16_t sign = mpfr_signbit(x) ? 0x8000 : 0;
  if (mpfr_nan_p(x)) return std::numeric_limits<Extended>::quiet_NaN();
  if (mpfr_inf_p(x)) return FromBits({kLeadingBit, static_cast<std::uint16_t>(sign | kSpecialExponent)});
  if (mpfr_zero_p(x)) return FromBits({0, sign});
  const std::uint64_t limb = *static_cast<const mp_limb_t*>(mpfr_custom_get_significand(x));
  const auto biased = static_cast<int>(mpfr_custom_get_exp(x) + kMpfrFromBiased);
  if (biased >= 1) return FromBits({limb, static_cast<std::uint16_t>(sign | biased)});
  return FromBits({limb >> (1 - biased), sign});  // exact: subnormalized
}

// `operation` of x rounded once to extended, subnormals included.
Extended Rounded(int (*operation)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t), Extended x) {
  const ExtendedExponentRange range;
  mp_limb_t argumentLimb, resultLimb = 0;
  mpfr_t argument, result;
  ToMpfr(x, argument, &argumentLimb);
  mpfr_custom_init_set(result, MPFR_ZERO_KIND, 0, kPrecision, &resultLimb);
  const int ternary = operation(result, argument, MPFR_RNDN);
  mpfr_subnormalize(result, ternary, MPFR_RNDN);
  return FromMpfr(result);
}

// For 0 < |x| < 2^-32, tan x = x + x³/3 + ... lies above x by less than
// half a unit of x, and cos x = 1 - x²/2 + ... below 1 by less than half a
// unit under 1 (2^-65): they round to x and to 1.
constexpr double kPlainBelow = 0x1p-32;

Extended RoundedTan(const detail::Approximation& approximation, double x) {
  Extended value;
  if (detail::RoundSurely(approximation, &value)) return value;
  if (x != 0 && std::fabs(x) < kPlainBelow) return x;
  return Rounded(mpfr_tan, x);
}

Extended RoundedCos(const detail::Approximation& approximation, double x) {
  Extended value;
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

#if CONOLUX_PORTABLE_EXTENDED
Extended NearestPowerOfTen(int n) {
  const ExtendedExponentRange range;
  mp_limb_t limb = 0;
  mpfr_t power;
  mpfr_custom_init_set(power, MPFR_ZERO_KIND, 0, kPrecision, &limb);
  mpfr_ui_pow_ui(power, 10, static_cast<unsigned long>(n), MPFR_RNDN);
  return FromMpfr(power);
}
#endif

}  // namespace conolux
