#include "extended.h"

#include <array>

namespace conolux {
namespace {

// 10^0 .. 10^31; up to 10^27 they are exact in a 64-bit significand, the
// rest are the nearest extended values.
constexpr int kLargeStep = 32;
constexpr std::array<long double, kLargeStep> kSmallPowers = {
    1e0L,  1e1L,  1e2L,  1e3L,  1e4L,  1e5L,  1e6L,  1e7L,  1e8L,  1e9L,  1e10L,
    1e11L, 1e12L, 1e13L, 1e14L, 1e15L, 1e16L, 1e17L, 1e18L, 1e19L, 1e20L, 1e21L,
    1e22L, 1e23L, 1e24L, 1e25L, 1e26L, 1e27L, 1e28L, 1e29L, 1e30L, 1e31L};

// 10^(32 · 2^k), the extended values nearest to them.
constexpr std::array<long double, 8> kLargePowers = {
    1e32L, 1e64L, 1e128L, 1e256L, 1e512L, 1e1024L, 1e2048L, 1e4096L};

}  // namespace

long double PowerOfTen(int n) {
  if (n < kLargeStep) return kSmallPowers[n];
  long double power = kSmallPowers[n % kLargeStep];
  int high = n / kLargeStep;
  for (std::size_t k = 0; high != 0; ++k, high >>= 1) {
    if (k == kLargePowers.size()) return std::numeric_limits<long double>::infinity();
    if (high & 1) power *= kLargePowers[k];
  }
  return power;
}

long double ScaleByPowerOfTen(long double v, int n) {
  // 10^4932 is the largest power of ten that still fits.
  constexpr int kMaxStep = 4000;
  while (n > kMaxStep || n < -kMaxStep) {
    if (v == 0 || std::isinf(v) || std::isnan(v)) return v;
    const int step = n > 0 ? kMaxStep : -kMaxStep;
    v = step > 0 ? v * PowerOfTen(kMaxStep) : v / PowerOfTen(kMaxStep);
    n -= step;
  }
  return n >= 0 ? v * PowerOfTen(n) : v / PowerOfTen(-n);
}

}  // namespace conolux
