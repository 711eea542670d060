// The number formats the calculation is built on: 80-bit extended for the
// arithmetic, 32-bit single for every stored quantity.
#pragma once

#include <cfenv>
#include <cmath>
#include <limits>

// The shown digits come from 64-bit-significand arithmetic. A compiler whose
// long double is anything else would print other numbers, so refuse to build.
static_assert(std::numeric_limits<long double>::digits == 64 &&
                  std::numeric_limits<long double>::max_exponent == 16384,
              "Conolux needs long double to be the x87 80-bit extended format "
              "(x86-64 with GCC or Clang); this compiler's long double is another format.");
static_assert(std::numeric_limits<float>::is_iec559 && std::numeric_limits<double>::is_iec559,
              "Conolux needs IEEE 754 float and double.");

namespace conolux {

// 10^n in extended precision for 0 <= n, each factor rounded to extended once
// it is used; +inf when 10^n is beyond the extended range.
long double PowerOfTen(int n);

// v × 10^n (n > 0) or v / 10^-n (n < 0), each step rounded to extended. When
// the power itself would leave the extended range the scaling goes in steps,
// so a value that fits comes out right instead of as inf × 0 or 0.
long double ScaleByPowerOfTen(long double v, int n);

// Runs a piece of arithmetic under the default floating-point environment
// (round to nearest, 64-bit significand, every trap masked) and gives the
// caller's environment back afterwards, flags included. Failures are found by
// explicit checks, never by traps, so nothing a library did to the caller's
// environment can change a digit or raise a signal here.
class DefaultFloatEnvironment {
 public:
  DefaultFloatEnvironment() {
    std::fegetenv(&saved_);
    std::fesetenv(FE_DFL_ENV);
  }
  ~DefaultFloatEnvironment() { std::fesetenv(&saved_); }
  DefaultFloatEnvironment(const DefaultFloatEnvironment&) = delete;
  DefaultFloatEnvironment& operator=(const DefaultFloatEnvironment&) = delete;

 private:
  std::fenv_t saved_;
};

}  // namespace conolux
