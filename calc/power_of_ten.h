// SPDX-License-Identifier: GPL-3.0-or-later
// Powers of ten in extended precision, the scale between an entry's or a
// result's decimal digits and its binary value.
#pragma once

#include "extended.h"

namespace conolux {

// 10^n in extended precision for 0 <= n, each factor rounded to extended once
// it is used; +inf when 10^n is beyond the extended range.
//   PowerOfTen(3)    -> 1000
//   PowerOfTen(27)   -> 10^27 exactly, the last power a 64-bit significand holds
//   PowerOfTen(28)   -> 9999999999999999999731564544, the nearest extended value
//   PowerOfTen(4933) -> inf
Extended PowerOfTen(int n);

// v × 10^n (n > 0) or v / 10^-n (n < 0), each step rounded to extended. When
// the power itself would leave the extended range the scaling goes in steps,
// so a value that fits comes out right instead of as inf × 0 or 0.
//   ScaleByPowerOfTen(1.5, 2)         -> 150
//   ScaleByPowerOfTen(1e-4940L, 4950) -> 9999999999.96…, where
//       1e-4940L * PowerOfTen(4950)  -> inf
//   ScaleByPowerOfTen(1, 5000)        -> inf
Extended ScaleByPowerOfTen(Extended v, int n);

namespace detail {

// 10^n (0 <= n <= 4932) rounded once to extended, to nearest even, worked
// out in integer arithmetic: the portable path's tables, built from it,
// then hold the very values the compiler makes of the x87 path's literals,
// with no MPFR in the build.
//   NearestPowerOfTenBits(27) -> {0xcecb8f27f4200f3a, 0x3fff + 90}, 10^27 exactly
//   NearestPowerOfTenBits(28) -> {0x813f3978f8940984, 0x3fff + 94},
//                                9999999999999999999731564544
ExtendedBits NearestPowerOfTenBits(int n);

}  // namespace detail

}  // namespace conolux
