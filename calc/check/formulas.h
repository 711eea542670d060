// SPDX-License-Identifier: GPL-3.0-or-later
// The beam formulas evaluated again in double precision from the stored
// quantities, as a check on the calculation's constants and formulas: a wrong
// constant (1/181 for 1/180, π for 2π) or a wrong formula moves a quantity by
// far more than the few single-precision units that separate the two
// evaluations.
#pragma once

#include <string>

#include "calc/illumination.h"

namespace conolux::check {

// Empty when every stored quantity of a completed calculation agrees with its
// formula evaluated in double precision from the quantities stored before it:
//   θ = α·π/180, r = d·tan(θ/2), A = π r², s = √A, I = Φ / (2π (1 − cos(θ/2))),
//   E = I / d²
// within two single-precision units (more for the solid angle of a very narrow
// beam, where 1 − cos loses digits in extended precision). Otherwise names the
// first quantity that disagrees, with both values. Angles so large that tan
// and cos give up (the NaN results) are not checked.
std::string FormulaDisagreement(const StoredQuantities& q);

}  // namespace conolux::check
