// SPDX-License-Identifier: GPL-3.0-or-later
#include "power_of_ten.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace conolux {
namespace {

constexpr int kLargeStep = 32;
constexpr std::size_t kLargePowerCount = 8;

#if !CONOLUX_PORTABLE_EXTENDED

// 10^0 .. 10^31; up to 10^27 they are exact in a 64-bit significand, the
// rest are the nearest extended values.
constexpr std::array<long double, kLargeStep> kSmallPowers = {
    1e0L,  1e1L,  1e2L,  1e3L,  1e4L,  1e5L,  1e6L,  1e7L,  1e8L,  1e9L,  1e10L,
    1e11L, 1e12L, 1e13L, 1e14L, 1e15L, 1e16L, 1e17L, 1e18L, 1e19L, 1e20L, 1e21L,
    1e22L, 1e23L, 1e24L, 1e25L, 1e26L, 1e27L, 1e28L, 1e29L, 1e30L, 1e31L};

// 10^(32 · 2^k), the extended values nearest to them.
constexpr std::array<long double, kLargePowerCount> kLargePowers = {
    1e32L, 1e64L, 1e128L, 1e256L, 1e512L, 1e1024L, 1e2048L, 1e4096L};

#else

// The same tables, each power rounded once to extended, as the compiler
// rounds the literals above. Built on first use, so that no other file's
// start-up code can find them empty.
struct PowerTables {
  std::array<Extended, kLargeStep> small;
  std::array<Extended, kLargePowerCount> large;

  PowerTables() {
    for (int n = 0; n < kLargeStep; ++n) small[n] = FromBits(detail::NearestPowerOfTenBits(n));
    for (std::size_t k = 0; k < kLargePowerCount; ++k)
      large[k] = FromBits(detail::NearestPowerOfTenBits(kLargeStep << k));
  }
};

const PowerTables& Tables() {
  static const PowerTables tables;
  return tables;
}

#endif

}  // namespace

namespace detail {

ExtendedBits NearestPowerOfTenBits(int n) {
  // 10^n as an integer in 32-bit limbs, least significant first, multiplied
  // up nine decimal digits at a time (10^4096, the largest the tables use,
  // takes 426 limbs and a few hundred thousand products once).
  std::vector<std::uint32_t> limbs{1};
  for (int done = 0; done < n;) {
    const int step = n - done < 9 ? n - done : 9;
    std::uint32_t factor = 1;
    for (int i = 0; i < step; ++i) factor *= 10;
    std::uint64_t carry = 0;
    for (std::uint32_t& limb : limbs) {
      const std::uint64_t product = std::uint64_t{limb} * factor + carry;
      limb = static_cast<std::uint32_t>(product);
      carry = product >> 32;
    }
    if (carry != 0) limbs.push_back(static_cast<std::uint32_t>(carry));
    done += step;
  }
  // Its leading 64 bits, rounded to nearest even by the bit below them and
  // whether any bit further down is set.
  const int width = 32 * static_cast<int>(limbs.size() - 1) + (32 - __builtin_clz(limbs.back()));
  const auto bit = [&](int i) { return i >= 0 && (limbs[i / 32] >> (i % 32) & 1) != 0; };
  const int low = width - 64;  // the position of the significand's last bit
  std::uint64_t significand = 0;
  for (int i = width - 1; i >= low && i >= 0; --i) significand = significand << 1 | (bit(i) ? 1 : 0);
  if (low < 0) significand <<= -low;
  int exponent = width - 1;
  bool below = false;
  for (int i = 0; i < low - 1 && !below; ++i) below = bit(i);
  if (bit(low - 1) && (below || (significand & 1) != 0)) {
    if (++significand == 0) {  // 0xFFFF…FF rounded up: the next power of two
      significand = std::uint64_t{1} << 63;
      ++exponent;
    }
  }
  return {significand, static_cast<std::uint16_t>(0x3FFF + exponent)};
}

}  // namespace detail

Extended PowerOfTen(int n) {
#if CONOLUX_PORTABLE_EXTENDED
  const auto& kSmallPowers = Tables().small;
  const auto& kLargePowers = Tables().large;
#endif
  if (n < kLargeStep) return kSmallPowers[n];
  Extended power = kSmallPowers[n % kLargeStep];
  int high = n / kLargeStep;
  for (std::size_t k = 0; high != 0; ++k, high >>= 1) {
    if (k == kLargePowers.size()) return std::numeric_limits<Extended>::infinity();
    if (high & 1) power *= kLargePowers[k];
  }
  return power;
}

Extended ScaleByPowerOfTen(Extended v, int n) {
  // 10^4932 is the largest power of ten that still fits.
  constexpr int kMaxStep = 4000;
  while (n > kMaxStep || n < -kMaxStep) {
    if (v == 0 || IsInf(v) || IsNan(v)) return v;
    const int step = n > 0 ? kMaxStep : -kMaxStep;
    v = step > 0 ? v * PowerOfTen(kMaxStep) : v / PowerOfTen(kMaxStep);
    n -= step;
  }
  return n >= 0 ? v * PowerOfTen(n) : v / PowerOfTen(-n);
}

}  // namespace conolux
