// SPDX-License-Identifier: GPL-3.0-or-later
// Extended in software: a class that does the x87's 80-bit arithmetic in
// integer arithmetic (extended_portable.cpp), bit for bit, where long double
// is another format (ARM64, where it is 128 bits wide; MSVC, where it is a
// double) or when the build sets CONOLUX_PORTABLE_EXTENDED=1. Included
// through extended.h, which picks this backend.
//   Extended(1) / Extended(3)                        -> 0xa…aab × 2^-65, as on the x87
//   static_cast<float>(Extended(1) / Extended(3))    -> 0.333333343f
//   static_cast<double>(Extended(1) / Extended(3))   -> 0.33333333333333331
//   static_cast<int>(Extended(-2.9))                 -> -2
//   static_cast<std::uint64_t>(Extended(1e18) - Extended(1)) -> 999999999999999999
//   static_cast<double>(std::numeric_limits<Extended>::max()) -> inf
#pragma once

#include <bit>
#include <cstdint>
#include <limits>

namespace conolux {

namespace detail {
// std::bit_cast, or the compiler's own where the C++ library lacks it
// (emscripten's libc++ does): the constructors below must stay constexpr.
template <class To, class From>
constexpr To BitCast(const From& from) {
#if defined(__cpp_lib_bit_cast)
  return std::bit_cast<To>(from);
#else
  return __builtin_bit_cast(To, from);
#endif
}
}  // namespace detail

// Holds its value as the x87 unit holds it in memory: a 64-bit significand
// with its leading bit explicit, and a sign bit above a 15-bit exponent
// biased by 16383 (0 for zero and the subnormals, 32767 for infinities and
// NaNs). Every operation is worked out exactly in 128-bit integers and
// rounded once to nearest even, to 64 bits, or to the fewer bits a subnormal
// has below 2^-16382, which is what the x87 unit does with its 64-bit
// precision, rounding to nearest, and the underflow and overflow exceptions
// masked. An invalid operation (0 / 0, inf - inf, 0 × inf) gives the x87's
// default NaN; a NaN operand is passed on.
class Extended {
 public:
  constexpr Extended() = default;  // +0
  // Exact: every int, float and double fits. Here in the header, so that a
  // constant becomes its bits when compiled.
  constexpr Extended(int v)  // NOLINT(google-explicit-constructor)
      : Extended(Exact(v < 0, 0,
                       v < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(static_cast<std::int64_t>(v))
                             : static_cast<std::uint64_t>(v))) {}
  constexpr Extended(float v)  // NOLINT(google-explicit-constructor)
      : Extended(FromBinary(detail::BitCast<std::uint32_t>(v), 23, 8)) {}
  constexpr Extended(double v)  // NOLINT(google-explicit-constructor)
      : Extended(FromBinary(detail::BitCast<std::uint64_t>(v), 52, 11)) {}
  // Rounded to nearest: long double may be wider than extended.
  explicit Extended(long double v);

  // Rounded to nearest even; values beyond the format's range become
  // infinities, values below its normal range subnormals or zero.
  explicit operator float() const;
  explicit operator double() const;
  // Exact where long double is the x87 format or wider (the 128-bit format
  // of ARM64); the checks use it to hand values to long double code.
  explicit operator long double() const;
  // Truncated toward zero, as the built-in conversions; the value must fit.
  explicit operator int() const;
  explicit operator std::uint64_t() const;

  friend Extended operator+(const Extended& a, const Extended& b);
  friend Extended operator-(const Extended& a, const Extended& b);
  friend Extended operator*(const Extended& a, const Extended& b);
  friend Extended operator/(const Extended& a, const Extended& b);
  friend Extended operator-(const Extended& a) {
    Extended negated = a;
    negated.signAndExponent_ ^= kSignBit;
    return negated;
  }
  Extended& operator+=(const Extended& b) { return *this = *this + b; }
  Extended& operator-=(const Extended& b) { return *this = *this - b; }
  Extended& operator*=(const Extended& b) { return *this = *this * b; }
  Extended& operator/=(const Extended& b) { return *this = *this / b; }

  // As for IEEE numbers: a NaN is unordered and unequal to everything.
  friend bool operator==(const Extended& a, const Extended& b);
  friend bool operator!=(const Extended& a, const Extended& b) { return !(a == b); }
  friend bool operator<(const Extended& a, const Extended& b);
  friend bool operator>(const Extended& a, const Extended& b) { return b < a; }
  friend bool operator<=(const Extended& a, const Extended& b);
  friend bool operator>=(const Extended& a, const Extended& b) { return b <= a; }

  friend bool IsNan(const Extended& v) {
    return v.BiasedExponent() == kSpecialExponent && v.significand_ != kLeadingBit;
  }
  friend bool IsInf(const Extended& v) {
    return v.BiasedExponent() == kSpecialExponent && v.significand_ == kLeadingBit;
  }
  friend bool IsFinite(const Extended& v) { return v.BiasedExponent() != kSpecialExponent; }
  friend bool SignBit(const Extended& v) { return (v.signAndExponent_ & kSignBit) != 0; }
  friend Extended Abs(const Extended& v) {
    Extended a = v;
    a.signAndExponent_ &= static_cast<std::uint16_t>(~kSignBit);
    return a;
  }
  friend Extended Floor(const Extended& v);
  friend Extended Rint(const Extended& v);
  // As on the x87 path: BinaryExponent(Extended(0.75)) -> 0.
  friend int BinaryExponent(const Extended& v);
  // The bits and back (ExtendedBits, extended.h).
  friend ExtendedBits ToBits(const Extended& v);
  friend Extended FromBits(ExtendedBits bits);

  // The largest finite value, the smallest normal one, the smallest
  // subnormal, +infinity and a quiet NaN.
  static Extended Max() { return Extended(0xFFFF'FFFF'FFFF'FFFF, kSpecialExponent - 1); }
  static Extended MinNormal() { return Extended(kLeadingBit, 1); }
  static Extended DenormMin() { return Extended(1, 0); }
  static Extended Infinity() { return Extended(kLeadingBit, kSpecialExponent); }
  static Extended QuietNaN() { return Extended(kLeadingBit | kLeadingBit >> 1, kSpecialExponent); }

 private:
  friend class ExtendedAccess;
  static constexpr std::uint64_t kLeadingBit = std::uint64_t{1} << 63;
  static constexpr std::uint16_t kSignBit = 0x8000;
  static constexpr int kSpecialExponent = 0x7FFF;
  static constexpr int kBias = 16383;
  constexpr Extended(std::uint64_t significand, int signAndExponent)
      : significand_(significand), signAndExponent_(static_cast<std::uint16_t>(signAndExponent)) {}
  int BiasedExponent() const { return signAndExponent_ & kSpecialExponent; }

  // significand · 2^exponent, exactly, for a significand below 2^64 and a
  // value in the normal range.
  static constexpr Extended Exact(bool negative, int exponent, std::uint64_t significand) {
    const int sign = negative ? kSignBit : 0;
    if (significand == 0) return Extended(0, sign);
    const int zeros = __builtin_clzll(significand);
    return Extended(significand << zeros, sign | (exponent - zeros + kBias + 63));
  }

  // The bits of a float or a double, exactly. A NaN keeps its sign and
  // payload and becomes quiet, as loading it into the x87 unit does.
  static constexpr Extended FromBinary(std::uint64_t bits, int fractionBits, int exponentBits) {
    const bool negative = ((bits >> (fractionBits + exponentBits)) & 1) != 0;
    const int sign = negative ? kSignBit : 0;
    const int maxBiased = (1 << exponentBits) - 1;
    const int bias = maxBiased >> 1;
    const auto biased = static_cast<int>((bits >> fractionBits) & static_cast<unsigned>(maxBiased));
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << fractionBits) - 1);
    if (biased == maxBiased) {
      if (fraction == 0) return Extended(kLeadingBit, sign | kSpecialExponent);
      return Extended(kLeadingBit | kLeadingBit >> 1 | fraction << (63 - fractionBits),
                      sign | kSpecialExponent);
    }
    if (biased == 0) return Exact(negative, 1 - bias - fractionBits, fraction);  // subnormal
    return Extended((fraction | std::uint64_t{1} << fractionBits) << (63 - fractionBits),
                    sign | (biased - bias + kBias));
  }

  std::uint64_t significand_ = 0;
  std::uint16_t signAndExponent_ = 0;
};

// The same functions as the x87 path's, with the same results: each is
// rounded once from the true value.
//   Rint(Extended(2.5)) -> 2     Floor(Extended(-0.5)) -> -1
//   Tan(0.5) -> 0.546302489843790513…   Log(Extended(2)) -> 0.693147180559945309…
Extended Floor(const Extended& v);
Extended Rint(const Extended& v);
int BinaryExponent(const Extended& v);
ExtendedBits ToBits(const Extended& v);
Extended FromBits(ExtendedBits bits);
Extended Tan(double x);
Extended Cos(double x);
Extended Exp(Extended x);
Extended Log(Extended x);
// tan x and cos x, each as Tan and Cos give it (the x87 backend evaluates
// them together).
struct TanAndCosine {
  Extended tan, cos;
};
TanAndCosine TanAndCos(double x);

// The nearest integer to v, ties to even, for 0 <= v < 2^63.
//   NearestInteger(Extended(2.5)) -> 2    NearestInteger(Extended(3.5)) -> 4
inline std::uint64_t NearestInteger(const Extended& v) { return static_cast<std::uint64_t>(Rint(v)); }

}  // namespace conolux

template <>
class std::numeric_limits<conolux::Extended> {
 public:
  static constexpr bool is_specialized = true;
  static constexpr bool is_signed = true;
  static constexpr bool has_infinity = true;
  static constexpr bool has_quiet_NaN = true;
  static constexpr int digits = 64;
  static constexpr int max_exponent = 16384;
  static constexpr int min_exponent = -16381;
  static conolux::Extended max() { return conolux::Extended::Max(); }
  static conolux::Extended lowest() { return -conolux::Extended::Max(); }
  static conolux::Extended min() { return conolux::Extended::MinNormal(); }
  static conolux::Extended denorm_min() { return conolux::Extended::DenormMin(); }
  static conolux::Extended infinity() { return conolux::Extended::Infinity(); }
  static conolux::Extended quiet_NaN() { return conolux::Extended::QuietNaN(); }
};
