// SPDX-License-Identifier: GPL-3.0-or-later
// The number formats the calculation is built on: 80-bit extended for the
// arithmetic, 32-bit single for every stored quantity.
//
// `Extended` is the extended type: a 64-bit significand, a 15-bit exponent,
// subnormals below 2^-16382, round to nearest even after every operation.
// This header picks how it is done:
//   extended_x87.h       long double itself, done by the processor, where
//                        long double is the x87 format (x86 and x86-64 with
//                        GCC, Clang or MinGW);
//   extended_portable.h  a class that does the same arithmetic in software,
//                        bit for bit, everywhere else (ARM64, where long
//                        double is 128 bits wide; MSVC, where it is a double)
//                        and whenever the build sets CONOLUX_PORTABLE_EXTENDED=1.
// Both give the same operations: +, -, *, / and the comparisons,
// numeric_limits, IsNan, IsInf, IsFinite, SignBit, Abs, Floor, Rint,
// BinaryExponent, NearestInteger, ToBits, FromBits, Tan, Cos, TanAndCos,
// Exp and Log. The
// calculation is written once against them.
//   Extended(1) + Extended(0x1p-64)   -> 1, the tie goes to the even significand
//   Extended(1) / Extended(3)         -> 0xaaaaaaaaaaaaaaab × 2^-65
//   static_cast<float>(Extended(0x1.ffffffp127)) -> inf
//   std::numeric_limits<Extended>::denorm_min()  -> 2^-16445
#pragma once

#include <cstdint>
#include <limits>

#if !defined(CONOLUX_PORTABLE_EXTENDED)
#define CONOLUX_PORTABLE_EXTENDED 0
#endif

static_assert(std::numeric_limits<float>::is_iec559 && std::numeric_limits<double>::is_iec559,
              "Conolux needs IEEE 754 float and double.");

namespace conolux {

// An extended value's bits as the x87 unit stores them: the 64-bit
// significand with its leading bit explicit, and the sign above the 15-bit
// exponent biased by 16383 (0 for zero and the subnormals, 32767 for
// infinities and NaNs). Both backends convert to and from it exactly
// (ToBits, FromBits), for MPFR and for the checks.
//   ToBits(Extended(1))    -> {0x8000000000000000, 0x3fff}
//   ToBits(Extended(-0.5)) -> {0x8000000000000000, 0xbffe}
struct ExtendedBits {
  std::uint64_t significand;
  std::uint16_t signAndExponent;
};

}  // namespace conolux

#if CONOLUX_PORTABLE_EXTENDED
#include "extended_portable.h"
#else
#include "extended_x87.h"
#endif
