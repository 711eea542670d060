// SPDX-License-Identifier: GPL-3.0-or-later
// The floating-point environment the calculation runs under, whatever the
// caller's: round to nearest, a 64-bit significand on the x87, every trap
// masked. Failures are found by explicit checks, never by traps, so nothing
// a library did to the caller's environment can change a digit or raise a
// signal here.
//   std::fesetround(FE_UPWARD);
//   {
//     DefaultFloatEnvironment environment;
//     Extended(1) / Extended(3)   -> 0xa…aab × 2^-65, rounded to nearest
//     Extended(1) / Extended(0)   -> inf, no SIGFPE even with the trap enabled
//   }
//   std::fegetround()             -> FE_UPWARD, the caller's flags as they were
#pragma once

#include <cfenv>

#include "extended.h"

namespace conolux {

// Runs a piece of arithmetic under the default floating-point environment
// and gives the caller's environment back afterwards, flags included.
//
// Saving and loading the whole environment costs more than a calculation's
// arithmetic. On the portable path nothing depends on it, and nothing is
// done. On x87, when the caller already runs under the default control
// settings with no x87 flag raised, which is the usual case, the
// environment stays as it is; on the way out the x87 flags are cleared
// again and the SSE control and status register, which carries the flags
// of the caller's double arithmetic, is loaded back as it was.
class DefaultFloatEnvironment {
 public:
  DefaultFloatEnvironment() {
    if (AlreadyDefault()) return;
    switched_ = true;
    std::fegetenv(&saved_);
    std::fesetenv(FE_DFL_ENV);
    SseToDefault();
  }
  ~DefaultFloatEnvironment() {
    if (switched_) {
      std::fesetenv(&saved_);
      SseBack();
    } else {
      RestoreFlags();
    }
  }
  DefaultFloatEnvironment(const DefaultFloatEnvironment&) = delete;
  DefaultFloatEnvironment& operator=(const DefaultFloatEnvironment&) = delete;

 private:
#if !CONOLUX_PORTABLE_EXTENDED
  // The x87 control word and the control part of the SSE register as the
  // default environment sets them: all traps masked, rounding to nearest,
  // a 64-bit significand, no flush to zero.
  static constexpr unsigned short kDefaultControlWord = 0x037F;
  static constexpr unsigned kDefaultMxcsrControl = 0x1F80;
  static constexpr unsigned kFlags = 0x3F;

  // "memory" keeps the arithmetic in between, whose results go to memory,
  // between the check and the restoring.
  bool AlreadyDefault() {
    unsigned short control, status;
    __asm__ volatile("fnstcw %0" : "=m"(control) : : "memory");
    __asm__ volatile("fnstsw %0" : "=am"(status) : : "memory");
    __asm__ volatile("stmxcsr %0" : "=m"(savedMxcsr_) : : "memory");
    return control == kDefaultControlWord && (status & kFlags) == 0 &&
           (savedMxcsr_ & ~kFlags) == kDefaultMxcsrControl;
  }
  void RestoreFlags() {
    __asm__ volatile("fnclex" : : : "memory");
    __asm__ volatile("ldmxcsr %0" : : "m"(savedMxcsr_) : "memory");
  }
  unsigned savedMxcsr_ = 0;
#else
  // The portable path does its arithmetic in integers; the doubles it
  // handles are only compared, converted exactly or taken apart. So no
  // rounding mode, trap or flag of the caller's can touch it or be touched,
  // and there is nothing to switch.
  static bool AlreadyDefault() { return true; }
  static void RestoreFlags() {}
#endif

#if defined(__MINGW32__) && (defined(__x86_64__) || defined(__i386__))
  // MinGW's fesetenv switches the x87 unit alone, to the default and back
  // alike, and leaves the SSE register with the caller's traps and rounding,
  // under which the double arithmetic in here would run. So that register
  // is switched here.
  void SseToDefault() {
    constexpr unsigned kDefault = 0x1F80;  // traps masked, to nearest, no flags
    __asm__ volatile("stmxcsr %0" : "=m"(savedSse_) : : "memory");
    __asm__ volatile("ldmxcsr %0" : : "m"(kDefault) : "memory");
  }
  void SseBack() { __asm__ volatile("ldmxcsr %0" : : "m"(savedSse_) : "memory"); }
  unsigned savedSse_ = 0;
#else
  static void SseToDefault() {}
  static void SseBack() {}
#endif

  std::fenv_t saved_;
  bool switched_ = false;
};

}  // namespace conolux
