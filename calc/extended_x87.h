// SPDX-License-Identifier: GPL-3.0-or-later
// Extended on the x87: long double itself, each operation done and rounded
// by the processor. Included through extended.h, which picks this backend
// wherever long double is the x87 80-bit format.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

// Any long double but the x87 format would print other digits; the build
// picks the portable path for such compilers, so getting here means it was
// turned off by hand.
static_assert(std::numeric_limits<long double>::digits == 64 &&
                  std::numeric_limits<long double>::max_exponent == 16384,
              "long double is not the x87 80-bit extended format on this compiler: "
              "build with -DCONOLUX_PORTABLE_EXTENDED=ON.");

namespace conolux {

using Extended = long double;

inline bool IsNan(Extended v) { return std::isnan(v); }
inline bool IsInf(Extended v) { return std::isinf(v); }
inline bool IsFinite(Extended v) { return std::isfinite(v); }
inline bool SignBit(Extended v) { return std::signbit(v); }
inline Extended Abs(Extended v) { return std::fabs(v); }
inline Extended Floor(Extended v) { return std::floor(v); }

// To the nearest integer, ties to even.
//   Rint(2.5L) -> 2    Rint(3.5L) -> 4    Rint(-2.5L) -> -2
inline Extended Rint(Extended v) { return std::rint(v); }

// e such that |v| = m × 2^e with 0.5 <= m < 1, for a finite v other than 0.
// Read from the exponent bits for a normal v, which is quicker than frexp.
//   BinaryExponent(1.0L) -> 1       BinaryExponent(0.75L) -> 0
//   BinaryExponent(1000.0L) -> 10   BinaryExponent(0x1p-16445L) -> -16444
inline int BinaryExponent(Extended v) {
  std::uint16_t signAndExponent;
  std::memcpy(&signAndExponent, reinterpret_cast<const char*>(&v) + 8, sizeof signAndExponent);
  const int biased = signAndExponent & 0x7FFF;
  if (biased != 0) return biased - 16382;
  int e = 0;
  std::frexp(v, &e);
  return e;
}

// The nearest integer to v, ties to even, for 0 <= v < 2^63. Adding 2^63
// rounds v to an integer, since the sum's last place is 1, and leaves that
// integer in the low 63 bits of the sum's significand; reading it there
// spares a conversion that would switch the x87 rounding mode twice.
//   NearestInteger(2.5L) -> 2    NearestInteger(3.5L) -> 4
//   NearestInteger(1e18L + 0.5L) -> 1000000000000000000
inline std::uint64_t NearestInteger(Extended v) {
  const Extended shifted = v + 0x1p63L;
  std::uint64_t significand;
  std::memcpy(&significand, &shifted, sizeof significand);
  return significand & ~(std::uint64_t{1} << 63);
}

// The bits as the x87 unit stores them (ExtendedBits, extended.h), and back.
inline ExtendedBits ToBits(Extended v) {
  ExtendedBits bits;
  std::memcpy(&bits.significand, &v, sizeof bits.significand);
  std::memcpy(&bits.signAndExponent, reinterpret_cast<const char*>(&v) + 8,
              sizeof bits.signAndExponent);
  return bits;
}
inline Extended FromBits(ExtendedBits bits) {
  Extended v = 0;
  std::memcpy(&v, &bits.significand, sizeof bits.significand);
  std::memcpy(reinterpret_cast<char*>(&v) + 8, &bits.signAndExponent, sizeof bits.signAndExponent);
  return v;
}

// The functions of the calculation, each correctly rounded to extended, as
// the portable backend's are (extended_x87_functions.cpp). Tan and Cos take
// what the calculation hands them: half a stored angle, as a double.
//   Tan(0.5) -> 0.546302489843790513…   Log(2.0L) -> 0.693147180559945309…
//   Exp(12000.0L) -> inf                Log(0.0L) -> -inf
Extended Tan(double x);
Extended Cos(double x);
Extended Exp(Extended x);
Extended Log(Extended x);

// tan x and cos x, each as Tan and Cos give it, for a calculation that needs
// both of one angle: they are evaluated together, for half the work.
struct TanAndCosine {
  Extended tan, cos;
};
TanAndCosine TanAndCos(double x);

}  // namespace conolux
