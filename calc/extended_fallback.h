// SPDX-License-Identifier: GPL-3.0-or-later
// Where the correctly rounded functions go when the quick tan and cos cannot
// decide, and for exp and log: one of two files, picked by the build.
//   extended_mpfr.cpp   MPFR, rounded once from the true value; every
//                       program but the page's first module links it
//   extended_light.cpp  no MPFR: each function throws MpfrNeeded, and the
//                       page runs that calculation again in its full module
// Both paths of extended arithmetic take the same file, so a build with MPFR
// gives the same bits everywhere, and a light one the same bits or MpfrNeeded.
#pragma once

#include <exception>

#include "extended.h"

namespace conolux {

// The calculation needs a function only MPFR can round here: a tan or cos
// too near a halfway point for the quick bound, or the side's exp and log.
// Not an Exception, so no handler of the calculation's failures takes it
// for one of them; the light module's bridge reports it instead.
class MpfrNeeded : public std::exception {
 public:
  const char* what() const noexcept override { return "this calculation needs MPFR"; }
};

namespace detail {

// tan x and cos x rounded to extended where the quick evaluation could not
// tell the rounding, for |x| >= 2^-32 (below it the quick path knows them).
Extended SlowTan(double x);
Extended SlowCos(double x);

}  // namespace detail
}  // namespace conolux
