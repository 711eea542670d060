// SPDX-License-Identifier: GPL-3.0-or-later
// Writes FLUX<TAB>ANGLE<TAB>DISTANCE lines for conolux-calc --batch whose
// results sit on a knife's edge: each line's radius (tan of the half angle
// times the distance) or intensity (the flux over the solid angle, from the
// cosine of the half angle) lies within about 2^-52 of a halfway point between
// two singles, so that a different last bit of tan or cos can store another
// single and show another text. Random lines come this close about once in
// 2^28; these are built on purpose.
//
//   rounding_entries COUNT SEPARATOR [SEED] [--differing]
//
// With --differing, only lines where the C library's tanl or cosl, taken in
// place of the correctly rounded value, stores another radius or intensity
// are written, each followed by a tab and the function's name: the cases
// where the two give different texts. The same arguments always give the
// same lines.
//
// How a line is built. An angle is drawn from one of the kinds below and
// followed through the calculation's own steps to h, half the stored beam
// angle; then the free entry, the distance for tan and the flux for cos, is
// chosen. With the other factor F = tan h or 1/Omega fixed, the product
// D · F of a single's significand D (2^23 <= D < 2^24) lands on a halfway
// point when (D · F') mod 1 = 1/2 for F scaled to F'; with F' as a 62-bit
// fraction a / 2^62 that asks for the first D with a · D mod 2^62 in a
// window around 2^61, which Euclid's algorithm on (a, 2^62) finds in a few
// dozen steps instead of a search over 2^23 values.
//
// exp and log need no lines: they give the side only where the root lies
// within 2^-50 of a halfway point between two singles, and there both
// builds take MPFR's correctly rounded functions; elsewhere both take the
// same rounded square root (calc/illumination.cpp).
#include <mpfr.h>

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "random.h"

namespace {

using I128 = __int128;

// The smallest x >= 0 with low <= a · x mod m <= high, or -1; for
// 0 <= low <= high < m and 0 <= a < m. When no multiple of a falls in the
// window, the window's x satisfy l' <= m · y mod a <= h' for the same y as
// a · x = m · y + (something in the window), which is the same question one
// step down Euclid's algorithm.
I128 FirstInWindow(I128 a, I128 m, I128 low, I128 high) {
  if (low == 0) return 0;
  a %= m;
  if (a == 0) return -1;
  const I128 x = (low + a - 1) / a;
  if (a * x <= high) return x;
  const I128 y = FirstInWindow(m % a, a, (a - high % a) % a, (a - low % a) % a);
  if (y < 0) return -1;
  return (low + m * y + a - 1) / a;
}

// The calculation's steps from the angle entry to h, as calc/illumination.cpp
// takes them on x87.
const long double kOneOver180 = 1.0L / 180.0L;
constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 6.283185307179586;

float Theta(float angle) { return static_cast<float>(kOneOver180 * angle * kPi); }
double HalfAngle(float angle) { return static_cast<double>(Theta(angle) * 0.5L); }

long double CorrectlyRounded(int (*f)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t), double x) {
  MPFR_DECL_INIT(argument, 64);
  MPFR_DECL_INIT(result, 64);
  mpfr_set_d(argument, x, MPFR_RNDN);
  f(result, argument, MPFR_RNDN);
  return mpfr_get_ld(result, MPFR_RNDN);
}

float Radius(long double tan, float distance) { return static_cast<float>(tan * distance); }
long double SolidAngle(long double cos) { return (1.0L - cos) * kTwoPi; }
float Intensity(float flux, long double cos) { return static_cast<float>(flux / SolidAngle(cos)); }

// A single whose product with `factor` lies within about 2^-52 of a halfway
// point between two singles, with that product near 2^targetExponent; 0 if
// the first candidate in the window is past the binade.
float Balanced(long double factor, int targetExponent, Random& random) {
  int exponent;
  const long double fraction = std::frexp(std::fabs(factor), &exponent);  // [1/2, 1)
  // a / 2^62 = 2 · fraction, in [1, 2): D · F' for D in [2^23, 2^24) spans
  // products in [2^23, 2^25), where the singles' halfway points lie at odd
  // multiples of 1/2 below 2^24 and odd integers above.
  const auto a = static_cast<I128>(std::ldexp(fraction, 63));
  const I128 m = static_cast<I128>(1) << 62;
  // Below 2^24 the window is around 1/2 (mod 1), above around 1 (mod 2);
  // choose one side at random, and a random start so lines differ.
  const bool upper = random.Below(2) == 1;
  const I128 modulus = upper ? 2 * m : m;
  const I128 window = static_cast<I128>(1) << 34;  // 2^-28 of a unit, 2^-52 of 2^24
  const auto start =
      static_cast<std::int64_t>((std::uint64_t{1} << 23) + random.Next() % (std::uint64_t{1} << 23));
  const I128 offset = (a * start) % modulus;
  const I128 centre = modulus / 2;
  // (a · (start + x) mod modulus) in [centre - window, centre + window]
  I128 low = (centre - window - offset) % modulus, high = (centre + window - offset) % modulus;
  if (low < 0) low += modulus;
  if (high < 0) high += modulus;
  I128 x = low <= high ? FirstInWindow(a % modulus, modulus, low, high)
                       : FirstInWindow(a % modulus, modulus, 0, high);  // the wrapped part
  if (x < 0) return 0;
  const I128 significand = start + x;
  if (significand >= (static_cast<I128>(1) << 24)) return 0;
  // The window's side must be the product's: D · F' >= 2^24 for the upper.
  if (upper != (significand * a >= (static_cast<I128>(1) << 86))) return 0;
  // The product D · fraction · 2^exponent, brought near 2^targetExponent.
  const float value = std::ldexp(static_cast<float>(static_cast<std::int64_t>(significand)),
                                 targetExponent - exponent - 24);
  return std::isfinite(value) && value != 0 ? value : 0;
}

enum class Function { Tan, Cos };

struct Line {
  float flux, angle, distance;
  Function function;
};

// An angle entry of the kind `kind`, and the function whose last bit its
// line puts on the edge.
float Angle(int kind, Random& random, Function* function) {
  switch (kind) {
    case 0:  // tan, ordinary lamps and beyond: 0.5 to 179 degrees
      *function = Function::Tan;
      return static_cast<float>(random.Uniform(0.5, 179));
    case 1:  // tan, angles of many turns, reduced by the function
      *function = Function::Tan;
      return static_cast<float>(std::ldexp(random.Uniform(1, 2), 9 + random.Below(30)));
    case 2:  // cos of a small angle, 0.5 to 16 degrees: 1 - cos h magnifies
      // its last bit by up to 2^15, and below that the C library's cosl is
      // right anyway
      *function = Function::Cos;
      return static_cast<float>(std::ldexp(random.Uniform(1, 2), -1 + random.Below(5)));
    case 3: {  // cos a few degrees from a whole number of turns of h (720° · k)
      *function = Function::Cos;
      const double turns = 720.0 * (1 + random.Below(1 << 12));
      return static_cast<float>(turns + random.Uniform(-16, 16));
    }
    default:  // cos, any beam angle: 1 to 360 degrees
      *function = Function::Cos;
      return static_cast<float>(random.Uniform(1, 360));
  }
}

bool Build(Random& random, Line* line) {
  const int kind = random.Below(5);
  const float angle = Angle(kind, random, &line->function);
  const double h = HalfAngle(angle);
  if (!(std::fabs(h) < 0x1p53) || h == 0) return false;
  line->angle = angle;
  if (line->function == Function::Tan) {
    const long double tan = tanl(h);
    if (!std::isfinite(tan) || tan == 0) return false;
    // A radius of 2^8 to 2^20 metres: its unit shows in three decimals.
    line->distance = Balanced(tan, 8 + random.Below(12), random);
    line->flux = static_cast<float>(random.Uniform(100, 5000));
    return line->distance != 0;
  }
  const long double solidAngle = SolidAngle(cosl(h));
  if (!std::isfinite(solidAngle) || solidAngle == 0) return false;
  // An intensity of 2^4 to 2^20 candelas.
  line->flux = Balanced(1 / solidAngle, 4 + random.Below(16), random);
  line->distance = static_cast<float>(random.Uniform(1, 20));
  return line->flux != 0;
}

// Whether the C library's value, in place of the correctly rounded one,
// stores another radius or intensity for this line.
bool Differs(const Line& line) {
  const double h = HalfAngle(line.angle);
  if (line.function == Function::Tan) {
    return Radius(tanl(h), line.distance) != Radius(CorrectlyRounded(mpfr_tan, h), line.distance);
  }
  return Intensity(line.flux, cosl(h)) != Intensity(line.flux, CorrectlyRounded(mpfr_cos, h));
}

std::string Text(float v, char separator) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.9g", static_cast<double>(v));
  if (separator != '.') {
    if (char* point = std::strchr(buffer, '.')) *point = separator;
  }
  return buffer;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3 || std::strlen(argv[2]) != 1) {
    std::fprintf(stderr, "usage: rounding_entries COUNT SEPARATOR [SEED] [--differing]\n");
    return 2;
  }
  const long count = std::strtol(argv[1], nullptr, 10);
  const char separator = argv[2][0];
  const std::uint64_t seed = argc > 3 ? std::strtoull(argv[3], nullptr, 10) : 1;
  const bool differing = argc > 4 && std::strcmp(argv[4], "--differing") == 0;
  Random random(seed);
  for (long written = 0; written < count;) {
    Line line;
    if (!Build(random, &line)) continue;
    if (differing && !Differs(line)) continue;
    std::printf("%s\t%s\t%s", Text(line.flux, separator).c_str(),
                Text(line.angle, separator).c_str(), Text(line.distance, separator).c_str());
    if (differing) std::printf("\t%s", line.function == Function::Tan ? "tan" : "cos");
    std::printf("\n");
    ++written;
  }
  return 0;
}
