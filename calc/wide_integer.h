// SPDX-License-Identifier: GPL-3.0-or-later
// The 128-bit integer steps the portable extended type and the quick tan and
// cos take most, written out for WebAssembly, which has 64-bit integers
// but no wider ones: there the compiler calls a general routine for each
// (__multi3, __ashlti3), where a few 64-bit operations inline take a
// fraction of the time. The same bits everywhere.
//   MultiplyWide(0xFFFFFFFFFFFFFFFF, 0xFFFFFFFFFFFFFFFF) -> 0xFFFFFFFFFFFFFFFE'0000000000000001
//   ShiftLeftWide(1, 100) -> 2^100
#pragma once

#include <cstdint>

namespace conolux::detail {

// a · b exactly.
inline unsigned __int128 MultiplyWide(std::uint64_t a, std::uint64_t b) {
#if defined(__wasm__)
  // Four 32 × 32 → 64 products, where __multi3 is a whole 128 × 128 multiply.
  const std::uint64_t a0 = static_cast<std::uint32_t>(a), a1 = a >> 32;
  const std::uint64_t b0 = static_cast<std::uint32_t>(b), b1 = b >> 32;
  const std::uint64_t low = a0 * b0, cross1 = a0 * b1, cross2 = a1 * b0, high = a1 * b1;
  // At most 3 (2^32 - 1): no carry is lost.
  const std::uint64_t middle = (low >> 32) + static_cast<std::uint32_t>(cross1) +
                               static_cast<std::uint32_t>(cross2);
  const std::uint64_t top = high + (cross1 >> 32) + (cross2 >> 32) + (middle >> 32);
  return static_cast<unsigned __int128>(top) << 64 | (middle << 32 | static_cast<std::uint32_t>(low));
#else
  return static_cast<unsigned __int128>(a) * b;
#endif
}

// v · 2^n, the bits above 2^128 dropped, for 0 <= n < 128.
inline unsigned __int128 ShiftLeftWide(unsigned __int128 v, int n) {
#if defined(__wasm__)
  auto high = static_cast<std::uint64_t>(v >> 64), low = static_cast<std::uint64_t>(v);
  if (n >= 64) {
    high = low << (n - 64);
    low = 0;
  } else if (n > 0) {
    high = high << n | low >> (64 - n);
    low <<= n;
  }
  return static_cast<unsigned __int128>(high) << 64 | low;
#else
  return v << n;
#endif
}

}  // namespace conolux::detail
