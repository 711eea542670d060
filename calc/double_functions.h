// SPDX-License-Identifier: GPL-3.0-or-later
// Elementary functions of doubles, correctly rounded: each result is the
// double nearest to the exact value (ties to even, subnormals included), so
// it has the same bits on every build, whatever the platform's C library
// would say. For the modules that work in double (the lamp files, the room
// tools); the beam calculation keeps its extended Tan, Cos, Exp and Log.
//
// Special values follow IEEE 754's recommended functions, as MPFR's do:
//   correctly_rounded::Atan2(1.0, 1.0)    -> 0x1.921fb54442d18p-1 (pi/4)
//   correctly_rounded::Atan2(0.0, -1.0)   -> 0x1.921fb54442d18p+1 (pi)
//   correctly_rounded::Atan2(-0.0, -1.0)  -> -0x1.921fb54442d18p+1
//   correctly_rounded::Cos(0x1p-30)       -> 1
//   correctly_rounded::Exp(-745.0)        -> 0x0.0000000000001p-1022 (the smallest subnormal)
//   correctly_rounded::Log10(1000.0)      -> 3 exactly
//   correctly_rounded::Pow(5.0, 0.5)      -> 0x1.1e3779b97f4a8p+1 (sqrt 5)
//   correctly_rounded::Pow(-8.0, 1.0 / 3) -> NaN (a negative base, an exponent not an integer)
//   correctly_rounded::Log(0.0)           -> -inf;  Log(-1.0) -> NaN
//
// Atan and Atan2 run often (a lamp's direction from every point of a room's
// grid): they come from a quick evaluation in double-double arithmetic with a
// proven error bound (double_atan.cpp), and from MPFR only when that bound
// cannot tell the rounding, about one call in 500. The others always come
// from MPFR, some microseconds a call.
// Thread-safe where MPFR is built thread-safe (Debian's is).
#pragma once

namespace conolux::correctly_rounded {

double Sin(double x);
double Cos(double x);
double Tan(double x);
double Asin(double x);
double Acos(double x);
double Atan(double x);
// The angle of the point (x, y) from the positive x axis, in (-pi, pi].
double Atan2(double y, double x);
double Exp(double x);
double Log(double x);
double Log10(double x);
double Pow(double base, double exponent);

}  // namespace conolux::correctly_rounded
