// SPDX-License-Identifier: GPL-3.0-or-later
// The portable extended type on MPFR: each operation runs at 64-bit
// precision inside the x87 format's exponent range, and its result is then
// rounded again to the precision a subnormal has at its exponent (MPFR uses
// the first rounding's direction, so there is no double rounding). MPFR
// rounds every operation, tan, cos, exp and log included, correctly: a
// result is the one rounding of the true value.
#include <mpfr.h>

#include "extended.h"

static_assert(GMP_NUMB_BITS == 64 && sizeof(mp_limb_t) == sizeof(std::uint64_t),
              "the portable extended type keeps its significand in one 64-bit limb");
static_assert(conolux::Extended::kNan == MPFR_NAN_KIND &&
              conolux::Extended::kInf == MPFR_INF_KIND &&
              conolux::Extended::kZero == MPFR_ZERO_KIND &&
              conolux::Extended::kRegular == MPFR_REGULAR_KIND);

namespace conolux {

namespace {

constexpr mpfr_prec_t kPrecision = 64;
// In MPFR's terms a value is 0.1b…b × 2^e. The largest extended value lies
// just below 2^16384, and the smallest subnormal is 2^-16445 = 0.1 × 2^-16444.
constexpr mpfr_exp_t kMaxExponent = 16384;
constexpr mpfr_exp_t kMinExponent = -16444;
constexpr mpfr_exp_t kMinNormalExponent = -16381;  // 2^-16382 = 0.1 × 2^-16381

// MPFR's exponent range is a per-thread setting; each operation sets the
// extended one and gives the caller's back, so other MPFR users in the
// process see no change.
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

}  // namespace

// Lends MPFR the value's own words: an input is read in place, an output is
// written in place, so no operation allocates.
class ExtendedAccess {
 public:
  static void View(const Extended& v, mpfr_ptr x) {
    mpfr_custom_init_set(x, v.kind_, v.exponent_, kPrecision,
                         const_cast<std::uint64_t*>(&v.significand_));
  }

  // Runs `operation` (which writes an MPFR value with round-to-nearest and
  // returns its ternary value) and rounds its result to extended.
  template <class Operation>
  static Extended Rounded(Operation operation) {
    ExtendedExponentRange range;
    Extended result;
    mpfr_t r;
    mpfr_custom_init_set(r, MPFR_ZERO_KIND, 0, kPrecision, &result.significand_);
    const int ternary = operation(r);
    mpfr_subnormalize(r, ternary, MPFR_RNDN);
    result.kind_ = mpfr_custom_get_kind(r);
    result.exponent_ = IsRegular(result) ? mpfr_custom_get_exp(r) : 0;
    return result;
  }

  static Extended Regular(bool negative, long exponent, std::uint64_t significand) {
    Extended v;
    v.kind_ = negative ? -Extended::kRegular : Extended::kRegular;
    v.exponent_ = exponent;
    v.significand_ = significand;
    return v;
  }

  static Extended Special(int kind) {
    Extended v;
    v.kind_ = kind;
    return v;
  }

 private:
  static bool IsRegular(const Extended& v) {
    return v.kind_ == Extended::kRegular || v.kind_ == -Extended::kRegular;
  }
};

namespace {

// A read-only MPFR view of an extended value.
class View {
 public:
  explicit View(const Extended& v) { ExtendedAccess::View(v, x_); }
  mpfr_srcptr get() const { return x_; }

 private:
  mpfr_t x_;
};

using BinaryOperation = int (*)(mpfr_ptr, mpfr_srcptr, mpfr_srcptr, mpfr_rnd_t);
using UnaryOperation = int (*)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t);

Extended Binary(BinaryOperation operation, const Extended& a, const Extended& b) {
  const View x(a), y(b);
  return ExtendedAccess::Rounded(
      [&](mpfr_ptr r) { return operation(r, x.get(), y.get(), MPFR_RNDN); });
}

Extended Unary(UnaryOperation operation, const Extended& a) {
  const View x(a);
  return ExtendedAccess::Rounded([&](mpfr_ptr r) { return operation(r, x.get(), MPFR_RNDN); });
}

// A function of a double: the double is exact at 64 bits.
Extended OfDouble(UnaryOperation operation, double x) { return Unary(operation, Extended(x)); }

constexpr std::uint64_t kLeadingBit = std::uint64_t{1} << 63;

}  // namespace

Extended::Extended(int v) {
  *this = ExtendedAccess::Rounded([&](mpfr_ptr r) { return mpfr_set_si(r, v, MPFR_RNDN); });
}

Extended::Extended(float v) {
  *this = ExtendedAccess::Rounded([&](mpfr_ptr r) { return mpfr_set_flt(r, v, MPFR_RNDN); });
}

Extended::Extended(double v) {
  *this = ExtendedAccess::Rounded([&](mpfr_ptr r) { return mpfr_set_d(r, v, MPFR_RNDN); });
}

Extended::Extended(long double v) {
  *this = ExtendedAccess::Rounded([&](mpfr_ptr r) { return mpfr_set_ld(r, v, MPFR_RNDN); });
}

Extended::operator float() const { return mpfr_get_flt(View(*this).get(), MPFR_RNDN); }

Extended::operator double() const { return mpfr_get_d(View(*this).get(), MPFR_RNDN); }

Extended::operator long double() const { return mpfr_get_ld(View(*this).get(), MPFR_RNDN); }

Extended::operator int() const {
  return static_cast<int>(mpfr_get_si(View(*this).get(), MPFR_RNDZ));
}

Extended::operator std::uint64_t() const {
  // The integer part is the significand's leading `exponent_` bits.
  if (IsNan(*this) || kind_ < 0 || exponent_ <= 0) return 0;
  return exponent_ >= 64 ? significand_ : significand_ >> (64 - exponent_);
}

Extended operator+(const Extended& a, const Extended& b) { return Binary(mpfr_add, a, b); }
Extended operator-(const Extended& a, const Extended& b) { return Binary(mpfr_sub, a, b); }
Extended operator*(const Extended& a, const Extended& b) { return Binary(mpfr_mul, a, b); }
Extended operator/(const Extended& a, const Extended& b) { return Binary(mpfr_div, a, b); }

Extended operator-(const Extended& a) {
  Extended negated = a;
  negated.kind_ = -negated.kind_;  // a NaN (kind 0) stays a NaN
  return negated;
}

bool operator==(const Extended& a, const Extended& b) {
  return mpfr_equal_p(View(a).get(), View(b).get()) != 0;
}

bool operator<(const Extended& a, const Extended& b) {
  return mpfr_less_p(View(a).get(), View(b).get()) != 0;
}

bool operator<=(const Extended& a, const Extended& b) {
  return mpfr_lessequal_p(View(a).get(), View(b).get()) != 0;
}

Extended Floor(const Extended& v) {
  const View x(v);
  // An integer is never subnormal: nothing is left to round.
  return ExtendedAccess::Rounded([&](mpfr_ptr r) {
    mpfr_floor(r, x.get());
    return 0;
  });
}

Extended Rint(const Extended& v) { return Unary(mpfr_rint, v); }

Extended Tan(double x) { return OfDouble(mpfr_tan, x); }
Extended Cos(double x) { return OfDouble(mpfr_cos, x); }
TanAndCosine TanAndCos(double x) { return {Tan(x), Cos(x)}; }
Extended Exp(const Extended& x) { return Unary(mpfr_exp, x); }
Extended Log(const Extended& x) { return Unary(mpfr_log, x); }

Extended NearestPowerOfTen(int n) {
  return ExtendedAccess::Rounded(
      [&](mpfr_ptr r) { return mpfr_ui_pow_ui(r, 10, static_cast<unsigned long>(n), MPFR_RNDN); });
}

Extended Extended::Max() { return ExtendedAccess::Regular(false, kMaxExponent, ~std::uint64_t{0}); }

Extended Extended::MinNormal() {
  return ExtendedAccess::Regular(false, kMinNormalExponent, kLeadingBit);
}

Extended Extended::DenormMin() { return ExtendedAccess::Regular(false, kMinExponent, kLeadingBit); }

Extended Extended::Infinity() { return ExtendedAccess::Special(kInf); }

Extended Extended::QuietNaN() { return ExtendedAccess::Special(kNan); }

}  // namespace conolux
