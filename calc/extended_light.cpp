// SPDX-License-Identifier: GPL-3.0-or-later
// The fallback of the correctly rounded functions (extended_fallback.h) for
// a build without MPFR, the page's first module: whatever would need MPFR
// says so, and the page runs that calculation again in its full module. So
// the light build never gives other digits, only fewer answers: about one
// calculation in 2^24 (the side's exp and log) and the rare tan or cos the
// quick bound cannot decide.
#include "extended_fallback.h"

namespace conolux {

namespace detail {
Extended SlowTan(double) { throw MpfrNeeded(); }
Extended SlowCos(double) { throw MpfrNeeded(); }
}  // namespace detail

Extended Exp(Extended) { throw MpfrNeeded(); }
Extended Log(Extended) { throw MpfrNeeded(); }

}  // namespace conolux
