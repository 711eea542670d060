// SPDX-License-Identifier: GPL-3.0-or-later
// The fallback of the correctly rounded functions (extended_fallback.h) in
// MPFR: tan and cos where the quick bound cannot decide, exp and log always,
// each rounded once to extended from the true value, subnormals included.
#include <mpfr.h>

#include <cstdint>
#include <limits>

#include "extended.h"
#include "extended_fallback.h"
#include "mpfr_exponent_range.h"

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

// Extended's exponent range for one rounding (mpfr_exponent_range.h).
struct ExtendedExponentRange : MpfrExponentRange {
  ExtendedExponentRange() : MpfrExponentRange(kMinExponent, kMaxExponent) {}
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

}  // namespace

namespace detail {
Extended SlowTan(double x) { return Rounded(mpfr_tan, x); }
Extended SlowCos(double x) { return Rounded(mpfr_cos, x); }
}  // namespace detail

Extended Exp(Extended x) { return Rounded(mpfr_exp, x); }
Extended Log(Extended x) { return Rounded(mpfr_log, x); }

}  // namespace conolux
