// SPDX-License-Identifier: GPL-3.0-or-later
// How often the C library's x87 tanl, cosl, expl and logl miss the correctly
// rounded 64-bit result on the arguments the calculation gives them, and an
// entry where that shows in a result text.
//
//   cmake -S . -B build -DCONOLUX_LIBM_ROUNDING=ON
//   cmake --build build --target libm_rounding
//   build/tools/libm_rounding [SAMPLES_PER_RANGE]
//
// The x87 build takes tan and cos of h = θ/2 (θ a single), and the side of
// the square as exp(0.5 · log A) (A a single). The portable build takes the
// correctly rounded values. A missed last bit of the side never shows: √A is
// never within 2^-50 of a halfway point between two singles, while the
// functions err by about 2^-63. The intensity is another matter: it divides
// the flux by (1 − cos h) · 2π, and for a small h the subtraction magnifies
// the last bit of cos h, so the intensity stored as a single can come out one
// unit apart. The search below finds such an entry.
#include <mpfr.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>

namespace {

using Function = int (*)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t);

// The correctly rounded value; the arguments and results here are normal, so
// a 64-bit MPFR value is the x87 value.
long double Correct(Function f, long double x) {
  mpfr_t a, r;
  mpfr_init2(a, 64);
  mpfr_init2(r, 64);
  mpfr_set_ld(a, x, MPFR_RNDN);
  f(r, a, MPFR_RNDN);
  const long double v = mpfr_get_ld(r, MPFR_RNDN);
  mpfr_clear(a);
  mpfr_clear(r);
  return v;
}

constexpr long double kOneOver180 = 1.0L / 180.0L;
constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 6.283185307179586;

// θ as the calculation stores it from an angle entry.
float Theta(float angle) { return static_cast<float>(kOneOver180 * angle * kPi); }

// An angle entry whose θ is `theta`, or 0 if none is near θ · 180/π.
float AngleFor(float theta) {
  float angle = static_cast<float>(theta * 180.0 / kPi);
  for (int i = 0; i < 64; ++i) {
    if (Theta(angle) == theta) return angle;
    angle = Theta(angle) < theta ? std::nextafter(angle, HUGE_VALF) : std::nextafter(angle, 0.0f);
  }
  return 0;
}

float Intensity(float flux, long double cosine) {
  return static_cast<float>(flux / ((1.0L - cosine) * kTwoPi));
}

}  // namespace

int main(int argc, char** argv) {
  const int samples = argc > 1 ? std::atoi(argv[1]) : 20000;
  std::mt19937_64 random(1);
  auto single = [&](int lowExponent) {
    return std::ldexp(1.0f + static_cast<float>(random() % (1u << 23)) / (1u << 23),
                      lowExponent + static_cast<int>(random() % 3));
  };

  std::printf("misrounded by the C library, of %d arguments per range\n", samples);
  std::printf("%-14s %8s %8s %8s %8s\n", "theta", "tanl", "cosl", "logl", "expl");
  for (int low = -24; low <= 0; low += 3) {
    int tan = 0, cos = 0, log = 0, exp = 0;
    for (int i = 0; i < samples; ++i) {
      const long double h = static_cast<double>(single(low) * 0.5f);
      tan += tanl(h) != Correct(mpfr_tan, h);
      cos += cosl(h) != Correct(mpfr_cos, h);
      // Areas of every size: a single with a random exponent.
      const long double area = std::ldexp(single(0), static_cast<int>(random() % 200) - 100);
      const long double logarithm = logl(area);
      log += logarithm != Correct(mpfr_log, area);
      const long double half = 0.5L * logarithm;
      exp += expl(half) != Correct(mpfr_exp, half);
    }
    std::printf("2^%d..2^%-6d %8d %8d %8d %8d\n", low, low + 3, tan, cos, log, exp);
  }

  // Small angles where cosl misses: try every flux significand in [1, 2)
  // until the intensity stored as a single differs.
  std::printf("\nsearching for an entry whose intensity differs...\n");
  for (int attempt = 0; attempt < 2000000; ++attempt) {
    const float theta = single(-8);
    const long double h = static_cast<double>(theta * 0.5f);
    const long double libm = cosl(h), correct = Correct(mpfr_cos, h);
    if (libm == correct) continue;
    const float angle = AngleFor(theta);
    if (angle == 0) continue;
    for (std::uint32_t m = 0; m < (1u << 23); ++m) {
      const float flux = 1.0f + static_cast<float>(m) / (1u << 23);
      const float a = Intensity(flux, libm), b = Intensity(flux, correct);
      if (a != b) {
        std::printf("flux %.9g, angle %.9g: cos of h = %.21Lg\n", flux, angle, h);
        std::printf("  cosl %La, correctly rounded %La\n", libm, correct);
        std::printf("  intensity with cosl %.9g, with the correct cosine %.9g\n", a, b);
        std::printf("  entry line: %.9g\t%.9g\t1\n", flux, angle);
        return 0;
      }
    }
  }
  std::printf("none found\n");
  return 1;
}
