// SPDX-License-Identifier: GPL-3.0-or-later
// MPFR's exponent range for the life of the object, the caller's given back
// after: the range is a per-thread setting, and no other MPFR user of the
// program may see it changed. Results rounded in a narrower format's range
// (then mpfr_subnormalize) are rounded exactly as that format rounds.
//   { const MpfrExponentRange range(-1073, 1024); ... }   // double's range
#pragma once

#include <mpfr.h>

namespace conolux {

class MpfrExponentRange {
 public:
  MpfrExponentRange(mpfr_exp_t emin, mpfr_exp_t emax) : emin_(mpfr_get_emin()), emax_(mpfr_get_emax()) {
    mpfr_set_emin(emin);
    mpfr_set_emax(emax);
  }
  ~MpfrExponentRange() {
    mpfr_set_emin(emin_);
    mpfr_set_emax(emax_);
  }
  MpfrExponentRange(const MpfrExponentRange&) = delete;
  MpfrExponentRange& operator=(const MpfrExponentRange&) = delete;

 private:
  mpfr_exp_t emin_, emax_;
};

// Double's range: the smallest subnormal 2^-1074 is 0.1 × 2^-1073 in MPFR's
// terms, the largest double lies just below 2^1024.
constexpr mpfr_exp_t kDoubleMinExponent = -1073;
constexpr mpfr_exp_t kDoubleMaxExponent = 1024;

}  // namespace conolux
