// SPDX-License-Identifier: GPL-3.0-or-later
// The portable extended type against the x87 unit itself, one operation at
// a time. Built on x86 only, where long double is the x87 format: the target
// compiles the portable class (CONOLUX_PORTABLE_EXTENDED=1) and does every
// operation both ways, on operands made from the input's bytes:
//   a, b   two extended values, any bits a program can meet (zeros,
//          subnormals, normals, infinities, NaNs), often b just below half
//          a unit of a; and, from the same bytes, a float, a double and an
//          int;
// then checks + - × / of a and b, of a and the float, of a and the double
// (the mixes the calculation makes), the comparisons, the conversions from
// and to float, double, int and 64-bit integers, Rint, Floor, Abs, negation,
// BinaryExponent and NearestInteger. A result must have the processor's bits
// exactly; of a NaN only that it is one (the payload never reaches a text).
// Any difference aborts with both values.
#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "calc/extended.h"

static_assert(CONOLUX_PORTABLE_EXTENDED, "this target compares the portable type");
static_assert(std::numeric_limits<long double>::digits == 64,
              "the comparison needs the x87 format as long double");

namespace {

using conolux::Extended;
using conolux::ExtendedBits;

ExtendedBits BitsOf(long double v) {
  ExtendedBits bits{};
  std::memcpy(&bits.significand, &v, sizeof bits.significand);
  std::memcpy(&bits.signAndExponent, reinterpret_cast<const char*>(&v) + 8,
              sizeof bits.signAndExponent);
  return bits;
}

long double FromBitsOf(ExtendedBits bits) {
  long double v = 0;
  std::memcpy(&v, &bits.significand, sizeof bits.significand);
  std::memcpy(reinterpret_cast<char*>(&v) + 8, &bits.signAndExponent, sizeof bits.signAndExponent);
  return v;
}

// The input's 10 bytes as an extended value a program can hold: the leading
// significand bit is set exactly when the exponent is not 0, as the x87
// unit writes it (the other encodings are invalid operands to it).
ExtendedBits Canonical(const std::uint8_t* p) {
  ExtendedBits bits{};
  std::memcpy(&bits.significand, p, 8);
  std::memcpy(&bits.signAndExponent, p + 8, 2);
  // Small exponents and the ends of the range are where the rounding
  // changes: fold many inputs onto them.
  const int biased = bits.signAndExponent & 0x7FFF;
  const int kind = biased % 8;
  int exponent = biased;
  if (kind == 0) exponent = 0;                         // zero or subnormal
  else if (kind == 1) exponent = 0x7FFF;               // infinity or NaN
  else if (kind == 2) exponent = 1 + biased % 128;     // near the subnormals
  else if (kind == 3) exponent = 0x7FFE - biased % 128;  // near the largest
  else if (kind == 4) exponent = 0x3FFF - 70 + biased % 140;  // near 1
  bits.signAndExponent = static_cast<std::uint16_t>((bits.signAndExponent & 0x8000) | exponent);
  constexpr std::uint64_t kLeading = std::uint64_t{1} << 63;
  if (exponent == 0) {
    bits.significand &= ~kLeading;
    if (biased % 16 == 8) bits.significand = 0;  // zeros, often
  } else {
    bits.significand |= kLeading;
    if (exponent == 0x7FFF && biased % 16 == 1) bits.significand = kLeading;  // infinities
  }
  return bits;
}

// b moved to just below a's last place, with a significand of a leading
// bit, a run of zeros and a few low bits: a + b and a - b then land on or
// next to a halfway point, where a lost bit of b decides the rounding.
ExtendedBits NearHalfAUnit(ExtendedBits a, ExtendedBits b, std::uint8_t shape) {
  const int biasedA = a.signAndExponent & 0x7FFF;
  if (biasedA == 0 || biasedA == 0x7FFF) return b;
  const int biased = biasedA - 63 - shape % 72;
  if (biased < 1) return b;
  constexpr std::uint64_t kLeading = std::uint64_t{1} << 63;
  b.significand = kLeading | (b.significand >> (shape / 72 + 1) * 16 % 64 >> 1);
  b.signAndExponent = static_cast<std::uint16_t>((b.signAndExponent & 0x8000) | biased);
  return b;
}

[[noreturn]] void Fail(const char* what, long double expected, const Extended& got) {
  const ExtendedBits e = BitsOf(expected), g = ToBits(got);
  std::fprintf(stderr, "%s: x87 %04x %016" PRIx64 ", portable %04x %016" PRIx64 "\n", what,
               e.signAndExponent, e.significand, g.signAndExponent, g.significand);
  std::abort();
}

void Same(const char* what, long double expected, const Extended& got) {
  const ExtendedBits e = BitsOf(expected), g = ToBits(got);
  if (std::isnan(expected)) {
    if (!IsNan(got)) Fail(what, expected, got);
    return;
  }
  if (e.significand != g.significand || e.signAndExponent != g.signAndExponent) {
    Fail(what, expected, got);
  }
}

template <class T>
void SameValue(const char* what, T expected, T got, long double operand) {
  const bool same = std::isnan(static_cast<double>(expected))
                        ? std::isnan(static_cast<double>(got))
                        : std::memcmp(&expected, &got, sizeof expected) == 0;
  if (!same) {
    std::fprintf(stderr, "%s of %La: x87 %a, portable %a\n", what, operand,
                 static_cast<double>(expected), static_cast<double>(got));
    std::abort();
  }
}

void SameTruth(const char* what, bool expected, bool got, long double a, long double b) {
  if (expected != got) {
    std::fprintf(stderr, "%s of %La and %La: x87 %d, portable %d\n", what, a, b, expected, got);
    std::abort();
  }
}

void Arithmetic(long double x, long double y, const Extended& a, const Extended& b) {
  Same("+", x + y, a + b);
  Same("-", x - y, a - b);
  Same("*", x * y, a * b);
  Same("/", x / y, a / b);
  SameTruth("==", x == y, a == b, x, y);
  SameTruth("<", x < y, a < b, x, y);
  SameTruth("<=", x <= y, a <= b, x, y);
  SameTruth(">", x > y, a > b, x, y);
}

void Unary(long double x, const Extended& a) {
  Same("-x", -x, -a);
  Same("Abs", std::fabs(x), Abs(a));
  Same("Rint", std::rint(x), Rint(a));
  Same("Floor", std::floor(x), Floor(a));
  Same("Extended(long double)", x, Extended(x));
  Same("long double()", x, Extended(static_cast<long double>(a)));
  SameValue("float()", static_cast<float>(x), static_cast<float>(a), x);
  SameValue("double()", static_cast<double>(x), static_cast<double>(a), x);
  SameTruth("IsNan", std::isnan(x), IsNan(a), x, x);
  SameTruth("IsInf", std::isinf(x), IsInf(a), x, x);
  SameTruth("SignBit", std::signbit(x), SignBit(a), x, x);
  if (std::isfinite(x) && x != 0) {
    int e = 0;
    std::frexp(x, &e);
    SameValue("BinaryExponent", e, BinaryExponent(a), x);
  }
  if (std::fabs(x) < 0x1p31L) {
    SameValue("int()", static_cast<int>(x), static_cast<int>(a), x);
  }
  if (x >= 0 && x < 0x1p63L) {
    SameValue("uint64()", static_cast<std::uint64_t>(x), static_cast<std::uint64_t>(a), x);
    SameValue("NearestInteger", static_cast<std::uint64_t>(std::rint(x)), NearestInteger(a), x);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 20) return 0;
  const ExtendedBits bitsA = Canonical(data);
  ExtendedBits bitsB = Canonical(data + 10);
  if (size > 20 && data[20] % 2 == 0) bitsB = NearHalfAUnit(bitsA, bitsB, data[20] / 2);
  const long double x = FromBitsOf(bitsA), y = FromBitsOf(bitsB);
  const Extended a = FromBits(bitsA), b = FromBits(bitsB);
  Same("FromBits", x, a);

  float f;
  double d;
  std::int32_t i;
  std::memcpy(&f, data + 10, sizeof f);
  std::memcpy(&d, data + 12, sizeof d);
  std::memcpy(&i, data + 16, sizeof i);
  Same("Extended(float)", f, Extended(f));
  Same("Extended(double)", d, Extended(d));
  Same("Extended(int)", i, Extended(static_cast<int>(i)));

  Arithmetic(x, y, a, b);
  Arithmetic(y, x, b, a);
  Arithmetic(x, f, a, Extended(f));
  Arithmetic(x, d, a, Extended(d));
  Arithmetic(d, x, Extended(d), a);
  Unary(x, a);
  Unary(y, b);
  // A product or quotient near the ends of the range, then stored: the
  // double rounding a store could hide.
  const long double product = x * y;
  SameValue("float(a * b)", static_cast<float>(product), static_cast<float>(a * b), product);
  SameValue("double(a / b)", static_cast<double>(x / y), static_cast<double>(a / b), x / y);
  return 0;
}
