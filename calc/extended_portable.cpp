// SPDX-License-Identifier: GPL-3.0-or-later
// The portable extended type in integer arithmetic. Each operation finds its
// exact result as an integer times a power of two, in at most 128 bits (a
// quotient carries what its remainder says about the rest), and rounds that
// once: to 64 bits, or to the bits left above 2^-16445 when the result is
// subnormal, ties to even. That single rounding of the exact value is what
// the x87 unit does with 64-bit precision, rounding to nearest and underflow
// and overflow masked, so the bits are the x87's. fuzz/extended_fuzz.cpp
// compares every operation with the processor's.
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

#include "extended.h"
#include "wide_integer.h"

namespace conolux {

namespace {

using U128 = unsigned __int128;

constexpr std::uint64_t kLeadingBit = std::uint64_t{1} << 63;
constexpr int kBias = 16383;
constexpr int kSpecialExponent = 0x7FFF;
// A normal value with biased exponent e is significand × 2^(e - kScale);
// a subnormal one is significand × 2^kSubnormalWeight.
constexpr int kScale = kBias + 63;
constexpr int kSubnormalWeight = 1 - kScale;  // 2^-16445, the smallest subnormal
// The x87's default NaN, the result of an invalid operation: negative, with
// only the two leading significand bits set.
constexpr std::uint64_t kDefaultNanSignificand = kLeadingBit | kLeadingBit >> 1;

inline int LeadingZeros(U128 v) {
  const auto high = static_cast<std::uint64_t>(v >> 64);
  return high != 0 ? __builtin_clzll(high) : 64 + __builtin_clzll(static_cast<std::uint64_t>(v));
}

// A finite value other than zero as negative, significand × 2^exponent, with
// the significand's leading bit set (subnormals are normalized here).
struct Unpacked {
  bool negative;
  int exponent;
  std::uint64_t significand;
};

// value = significand × 2^exponent rounded to `precision` bits, to nearest
// even, with no bit below 2^lowestWeight: the kept bits and the weight of
// their last one. The kept bits may be fewer than `precision` where the
// lowest weight cuts them (a subnormal), or zero.
struct Rounded {
  std::uint64_t kept;
  int weight;
};
inline Rounded RoundToNearest(int exponent, U128 significand, int precision, int lowestWeight) {
  const int top = exponent + 127 - LeadingZeros(significand);  // weight of the leading bit
  int weight = top - (precision - 1);
  if (weight < lowestWeight) weight = lowestWeight;
  const int shift = weight - exponent;
  if (shift <= 0) return {static_cast<std::uint64_t>(significand << -shift), weight};
  if (shift > 128) return {0, weight};  // below a quarter of the last place
  U128 kept = 0, rest = significand, half = U128{1} << 127;
  if (shift < 128) {
    kept = significand >> shift;
    rest = significand & ((U128{1} << shift) - 1);
    half = U128{1} << (shift - 1);
  }
  if (rest > half || (rest == half && (kept & 1) != 0)) {
    ++kept;
    if (kept >> precision != 0) {  // carried into a new leading bit
      kept >>= 1;
      ++weight;
    }
  }
  return {static_cast<std::uint64_t>(kept), weight};
}

}  // namespace

class ExtendedAccess {
 public:
  static Extended Make(std::uint64_t significand, int signAndExponent) {
    return Extended(significand, signAndExponent);
  }
  static std::uint64_t Significand(const Extended& v) { return v.significand_; }
  static int Biased(const Extended& v) { return v.BiasedExponent(); }
  static bool IsZero(const Extended& v) { return v.significand_ == 0; }
  static bool IsSpecial(const Extended& v) { return v.BiasedExponent() == kSpecialExponent; }
  static int Sign(bool negative) { return negative ? 0x8000 : 0; }

  static Extended Zero(bool negative) { return Make(0, Sign(negative)); }
  static Extended Infinity(bool negative) {
    return Make(kLeadingBit, Sign(negative) | kSpecialExponent);
  }
  static Extended DefaultNan() { return Make(kDefaultNanSignificand, 0x8000 | kSpecialExponent); }

  static Unpacked Unpack(const Extended& v) {
    const bool negative = SignBit(v);
    const int biased = v.BiasedExponent();
    if (biased != 0) return {negative, biased - kScale, v.significand_};
    const int zeros = __builtin_clzll(v.significand_);
    return {negative, kSubnormalWeight - zeros, v.significand_ << zeros};
  }

  // significand × 2^exponent, rounded once to extended.
  static Extended Round(bool negative, int exponent, U128 significand) {
    if (significand == 0) return Zero(negative);
    // Most results are normal: with the leading bit moved to the top, the
    // rounding point is the middle of the 128 bits.
    const int zeros = LeadingZeros(significand);
    const int biased = exponent - zeros + 127 + kBias;
    if (biased >= 1 && biased < kSpecialExponent) [[likely]] {
      significand = detail::ShiftLeftWide(significand, zeros);
      auto kept = static_cast<std::uint64_t>(significand >> 64);
      const auto rest = static_cast<std::uint64_t>(significand);
      if (rest > kLeadingBit || (rest == kLeadingBit && (kept & 1) != 0)) {
        if (++kept == 0) {  // carried into a new leading bit
          return biased + 1 == kSpecialExponent ? Infinity(negative)
                                                : Make(kLeadingBit, Sign(negative) | (biased + 1));
        }
      }
      return Make(kept, Sign(negative) | biased);
    }
    // Subnormal, or beyond the range.
    const Rounded r = RoundToNearest(exponent, significand, 64, kSubnormalWeight);
    if (r.kept == 0) return Zero(negative);
    const int roundedBiased = (r.kept & kLeadingBit) != 0 ? r.weight + kScale : 0;
    if (roundedBiased >= kSpecialExponent) return Infinity(negative);
    return Make(r.kept, Sign(negative) | roundedBiased);
  }

  // An exact value: significand × 2^exponent with a significand below 2^64.
  static Extended Exact(bool negative, int exponent, std::uint64_t significand) {
    return Extended::Exact(negative, exponent, significand);
  }

  // What an operation with a NaN operand gives: the x87 passes the NaN on,
  // quiet, and of two NaNs the one with the larger significand.
  static Extended PassNan(const Extended& a, const Extended& b) {
    const Extended* nan = &a;
    if (!IsNan(a) || (IsNan(b) && b.significand_ > a.significand_)) nan = &b;
    Extended quiet = *nan;
    quiet.significand_ |= kLeadingBit >> 1;
    return quiet;
  }

  // |a| < |b| for finite values; the order of the bits is the order of the
  // magnitudes.
  static bool SmallerMagnitude(const Extended& a, const Extended& b) {
    const int ea = a.BiasedExponent(), eb = b.BiasedExponent();
    return ea != eb ? ea < eb : a.significand_ < b.significand_;
  }

  // a + b for finite a and b, neither zero.
  static Extended Sum(const Extended& a, const Extended& b) {
    Unpacked x = Unpack(a), y = Unpack(b);
    if (SmallerMagnitude(a, b)) std::swap(x, y);
    // The larger is kept with 63 zero bits below it; the smaller is shifted
    // to its scale, with whatever falls off kept as one sticky bit. With that
    // many bits below the rounding point, the sticky bit rounds as the bits
    // it stands for would, for sums and differences alike.
    const int distance = x.exponent - y.exponent;
    const U128 larger = static_cast<U128>(x.significand) << 63;
    U128 smaller;
    if (distance <= 63) {
      smaller = detail::ShiftLeftWide(y.significand, 63 - distance);  // nothing falls off
    } else if (distance < 127) {
      const int shift = distance - 63;
      const bool lost = (y.significand & ((std::uint64_t{1} << shift) - 1)) != 0;
      smaller = (y.significand >> shift) | static_cast<U128>(lost);
    } else {
      smaller = 1;
    }
    if (x.negative == y.negative) return Round(x.negative, x.exponent - 63, larger + smaller);
    // An exact cancellation gives +0 when rounding to nearest.
    if (larger == smaller) return Zero(false);
    return Round(x.negative, x.exponent - 63, larger - smaller);
  }

  static Extended Add(const Extended& a, const Extended& b) {
    if (IsSpecial(a) || IsSpecial(b)) [[unlikely]] {
      if (IsNan(a) || IsNan(b)) return PassNan(a, b);
      if (IsInf(a) && IsInf(b) && SignBit(a) != SignBit(b)) return DefaultNan();
      return IsInf(a) ? a : b;
    }
    if (IsZero(a)) return IsZero(b) ? Zero(SignBit(a) && SignBit(b)) : b;
    if (IsZero(b)) return a;
    return Sum(a, b);
  }

  static Extended Multiply(const Extended& a, const Extended& b) {
    const bool negative = SignBit(a) != SignBit(b);
    if (IsSpecial(a) || IsSpecial(b)) [[unlikely]] {
      if (IsNan(a) || IsNan(b)) return PassNan(a, b);
      if (IsZero(a) || IsZero(b)) return DefaultNan();  // 0 × inf
      return Infinity(negative);
    }
    if (IsZero(a) || IsZero(b)) return Zero(negative);
    const Unpacked x = Unpack(a), y = Unpack(b);
    return Round(negative, x.exponent + y.exponent,
                 detail::MultiplyWide(x.significand, y.significand));
  }

  static Extended Divide(const Extended& a, const Extended& b) {
    const bool negative = SignBit(a) != SignBit(b);
    if (IsSpecial(a) || IsSpecial(b)) [[unlikely]] {
      if (IsNan(a) || IsNan(b)) return PassNan(a, b);
      if (IsSpecial(a)) return IsSpecial(b) ? DefaultNan() : Infinity(negative);  // inf / inf
      return Zero(negative);  // x / inf
    }
    if (IsZero(b)) return IsZero(a) ? DefaultNan() : Infinity(negative);
    if (IsZero(a)) return Zero(negative);
    const Unpacked x = Unpack(a), y = Unpack(b);
    // 2^64 · x / y, at least 2^63: 64 bits or 65 of the quotient, and two
    // more that say where the remainder lies (0, below, at or above a half).
    const U128 dividend = static_cast<U128>(x.significand) << 64;
    const U128 quotient = dividend / y.significand;
    const U128 twiceRest = (dividend - quotient * y.significand) << 1;
    const unsigned rest = twiceRest == 0                ? 0
                          : twiceRest < y.significand  ? 1
                          : twiceRest == y.significand ? 2
                                                       : 3;
    return Round(negative, x.exponent - y.exponent - 66, (quotient << 2) | rest);
  }
};

namespace {

using Access = ExtendedAccess;

// The value rounded to a narrower binary format: its sign, biased exponent
// and fraction as that format's bits. NaNs keep their sign and the leading
// bits of their payload, quiet, as storing them does.
std::uint64_t ToBinary(const Extended& v, int fractionBits, int bias, int maxBiased) {
  const int totalBits = fractionBits == 23 ? 32 : 64;
  const std::uint64_t signBit = static_cast<std::uint64_t>(SignBit(v)) << (totalBits - 1);
  const std::uint64_t infinity = static_cast<std::uint64_t>(maxBiased) << fractionBits;
  if (Access::IsSpecial(v)) {
    if (IsInf(v)) return signBit | infinity;
    const std::uint64_t payload = Access::Significand(v) << 1 >> (64 - fractionBits);
    return signBit | infinity | payload | std::uint64_t{1} << (fractionBits - 1);
  }
  if (Access::IsZero(v)) return signBit;
  // A normal value that stays normal: the leading bits, rounded on the rest.
  const int biased = Access::Biased(v) - kBias + bias;
  if (biased >= 1 && biased < maxBiased) [[likely]] {
    const std::uint64_t significand = Access::Significand(v);
    const int dropped = 63 - fractionBits;
    std::uint64_t kept = significand >> dropped;
    const std::uint64_t rest = significand & ((std::uint64_t{1} << dropped) - 1);
    const std::uint64_t half = std::uint64_t{1} << (dropped - 1);
    // kept has the leading bit at fractionBits: adding the carry to the
    // exponent field below is the same as renormalizing.
    if (rest > half || (rest == half && (kept & 1) != 0)) ++kept;
    const std::uint64_t packed =
        (static_cast<std::uint64_t>(biased - 1) << fractionBits) + kept;  // leading bit adds 1
    if ((packed >> fractionBits) >= static_cast<std::uint64_t>(maxBiased)) return signBit | infinity;
    return signBit | packed;
  }
  const Unpacked u = Access::Unpack(v);
  const Rounded r = RoundToNearest(u.exponent, u.significand, fractionBits + 1, 1 - bias - fractionBits);
  if (r.kept == 0) return signBit;
  if ((r.kept >> fractionBits) == 0) return signBit | r.kept;  // subnormal
  const int packedBiased = r.weight + bias + fractionBits;
  if (packedBiased >= maxBiased) return signBit | infinity;
  return signBit | static_cast<std::uint64_t>(packedBiased) << fractionBits |
         (r.kept & ((std::uint64_t{1} << fractionBits) - 1));
}

}  // namespace

// Where long double is the x87 format its bytes are this class's; where it
// is wider (ARM64's 128 bits) its significand is taken in two exact pieces
// and rounded; where it is a double, it is one.
constexpr bool kLongDoubleIsX87 =
    std::numeric_limits<long double>::digits == 64 && std::numeric_limits<long double>::max_exponent == 16384;

Extended::Extended(long double v) {
  if constexpr (kLongDoubleIsX87) {
    std::memcpy(&significand_, &v, sizeof significand_);
    std::memcpy(&signAndExponent_, reinterpret_cast<const char*>(&v) + 8, sizeof signAndExponent_);
  } else if constexpr (std::numeric_limits<long double>::digits <= 53) {
    *this = Extended(static_cast<double>(v));
  } else {
    const bool negative = std::signbit(v);
    if (std::isnan(v)) {
      *this = negative ? -QuietNaN() : QuietNaN();
    } else if (std::isinf(v)) {
      *this = Access::Infinity(negative);
    } else if (v == 0) {
      *this = Access::Zero(negative);
    } else {
      int e = 0;
      const long double m = std::frexp(std::fabs(v), &e);  // |v| = m · 2^e, 1/2 <= m < 1
      const long double top = std::ldexp(m, 64);
      const long double high = std::trunc(top);
      const long double low = std::ldexp(top - high, 64);  // exact: the rest has under 64 bits
      const U128 significand = static_cast<U128>(static_cast<std::uint64_t>(high)) << 64 |
                               static_cast<std::uint64_t>(low);
      *this = Access::Round(negative, e - 128, significand);
    }
  }
}

Extended::operator float() const {
  const auto bits = static_cast<std::uint32_t>(ToBinary(*this, 23, 127, 0xFF));
  float v;
  std::memcpy(&v, &bits, sizeof v);
  return v;
}

Extended::operator double() const {
  const std::uint64_t bits = ToBinary(*this, 52, 1023, 0x7FF);
  double v;
  std::memcpy(&v, &bits, sizeof v);
  return v;
}

Extended::operator long double() const {
  if constexpr (kLongDoubleIsX87) {
    long double v = 0;
    std::memcpy(&v, &significand_, sizeof significand_);
    std::memcpy(reinterpret_cast<char*>(&v) + 8, &signAndExponent_, sizeof signAndExponent_);
    return v;
  } else {
    const bool negative = SignBit(*this);
    if (IsNan(*this)) return negative ? -std::numeric_limits<long double>::quiet_NaN()
                                      : std::numeric_limits<long double>::quiet_NaN();
    if (IsInf(*this)) return negative ? -HUGE_VALL : HUGE_VALL;
    const int biased = BiasedExponent();
    const long double magnitude = std::ldexp(static_cast<long double>(significand_),
                                             biased != 0 ? biased - kScale : kSubnormalWeight);
    return negative ? -magnitude : magnitude;
  }
}

Extended::operator int() const {
  const auto magnitude = static_cast<std::uint64_t>(Abs(*this));
  return SignBit(*this) ? -static_cast<int>(magnitude) : static_cast<int>(magnitude);
}

Extended::operator std::uint64_t() const {
  // The integer part is the significand cut below the point.
  if (IsNan(*this) || SignBit(*this)) return 0;
  const int shift = kScale - BiasedExponent();  // the bits below the point
  if (shift <= 0) return significand_;
  return shift >= 64 ? 0 : significand_ >> shift;
}

Extended operator+(const Extended& a, const Extended& b) { return Access::Add(a, b); }
Extended operator-(const Extended& a, const Extended& b) { return Access::Add(a, -b); }
Extended operator*(const Extended& a, const Extended& b) { return Access::Multiply(a, b); }
Extended operator/(const Extended& a, const Extended& b) { return Access::Divide(a, b); }

bool operator==(const Extended& a, const Extended& b) {
  if (IsNan(a) || IsNan(b)) return false;
  if (Access::IsZero(a) && Access::IsZero(b)) return true;
  return a.significand_ == b.significand_ && a.signAndExponent_ == b.signAndExponent_;
}

bool operator<(const Extended& a, const Extended& b) {
  if (IsNan(a) || IsNan(b)) return false;
  if (Access::IsZero(a) && Access::IsZero(b)) return false;
  const bool na = SignBit(a), nb = SignBit(b);
  if (na != nb) return na;
  return na ? Access::SmallerMagnitude(b, a) : Access::SmallerMagnitude(a, b);
}

bool operator<=(const Extended& a, const Extended& b) { return a < b || a == b; }

ExtendedBits ToBits(const Extended& v) { return {v.significand_, v.signAndExponent_}; }
Extended FromBits(ExtendedBits bits) { return Extended(bits.significand, bits.signAndExponent); }

int BinaryExponent(const Extended& v) {
  const int biased = v.BiasedExponent();
  if (biased != 0) return biased - (kBias - 1);
  if (v.significand_ == 0) return 0;  // as frexp gives for a zero
  // A subnormal s × 2^-16445 with s of n bits lies in [2^(n-16446), 2^(n-16445)).
  return 64 - __builtin_clzll(v.significand_) + kSubnormalWeight;
}

Extended Rint(const Extended& v) {
  if (Access::IsSpecial(v) || Access::IsZero(v)) return v;
  const Unpacked u = Access::Unpack(v);
  // To 64 bits with nothing below 2^0: to an integer, or v itself when it is
  // one already.
  const Rounded r = RoundToNearest(u.exponent, u.significand, 64, 0);
  return Access::Exact(u.negative, r.weight, r.kept);
}

Extended Floor(const Extended& v) {
  if (Access::IsSpecial(v) || Access::IsZero(v)) return v;
  const Unpacked u = Access::Unpack(v);
  if (u.exponent >= 0) return v;  // an integer already
  if (u.exponent <= -64) return u.negative ? Extended(-1) : Access::Zero(false);
  const int shift = -u.exponent;
  std::uint64_t integer = u.significand >> shift;
  const bool fraction = (u.significand & ((std::uint64_t{1} << shift) - 1)) != 0;
  if (u.negative && fraction) ++integer;  // at most 2^63: no carry out
  return Access::Exact(u.negative, 0, integer);
}

}  // namespace conolux
