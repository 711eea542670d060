// The number formats the calculation is built on: 80-bit extended for the
// arithmetic, 32-bit single for every stored quantity.
//
// `Extended` is the extended type: a 64-bit significand, a 15-bit exponent,
// subnormals below 2^-16382, round to nearest even after every operation.
// Where long double is the x87 format (x86 and x86-64 with GCC, Clang or
// MinGW) it is long double itself, done by the processor. Everywhere else
// (ARM64, where long double is 128 bits wide; MSVC, where it is a double)
// and whenever the build sets CONOLUX_PORTABLE_EXTENDED=1, it is a class that
// does the same arithmetic in software, bit for bit. The calculation is
// written once against this header: Extended, its operators, numeric_limits
// and the functions below.
#pragma once

#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#if !defined(CONOLUX_PORTABLE_EXTENDED)
#define CONOLUX_PORTABLE_EXTENDED 0
#endif
#if !defined(CONOLUX_X87_FUNCTIONS_FROM_MPFR)
#define CONOLUX_X87_FUNCTIONS_FROM_MPFR 0
#endif

static_assert(std::numeric_limits<float>::is_iec559 && std::numeric_limits<double>::is_iec559,
              "Conolux needs IEEE 754 float and double.");

#if !CONOLUX_PORTABLE_EXTENDED
// Any long double but the x87 format would print other digits; the build
// picks the portable path for such compilers, so getting here means it was
// turned off by hand.
static_assert(std::numeric_limits<long double>::digits == 64 &&
                  std::numeric_limits<long double>::max_exponent == 16384,
              "long double is not the x87 80-bit extended format on this compiler: "
              "build with -DCONOLUX_PORTABLE_EXTENDED=ON.");
#endif

namespace conolux {

#if !CONOLUX_PORTABLE_EXTENDED

using Extended = long double;

inline bool IsNan(Extended v) { return std::isnan(v); }
inline bool IsInf(Extended v) { return std::isinf(v); }
inline bool IsFinite(Extended v) { return std::isfinite(v); }
inline bool SignBit(Extended v) { return std::signbit(v); }
inline Extended Abs(Extended v) { return std::fabs(v); }
inline Extended Floor(Extended v) { return std::floor(v); }
// To the nearest integer, ties to even.
inline Extended Rint(Extended v) { return std::rint(v); }
// e such that |v| = m × 2^e with 0.5 <= m < 1, for a finite v other than 0.
// Read from the exponent bits for a normal v, which is quicker than frexp.
inline int BinaryExponent(Extended v) {
  std::uint16_t signAndExponent;
  std::memcpy(&signAndExponent, reinterpret_cast<const char*>(&v) + 8, sizeof signAndExponent);
  const int biased = signAndExponent & 0x7FFF;
  if (biased != 0) return biased - 16382;
  int e = 0;
  std::frexp(v, &e);
  return e;
}
// The nearest integer to v, ties to even, for 0 <= v < 2^63. Adding 2^63
// rounds v to an integer, since the sum's last place is 1, and leaves that
// integer in the low 63 bits of the sum's significand; reading it there
// spares a conversion that would switch the x87 rounding mode twice.
inline std::uint64_t NearestInteger(Extended v) {
  const Extended shifted = v + 0x1p63L;
  std::uint64_t significand;
  std::memcpy(&significand, &shifted, sizeof significand);
  return significand & ~(std::uint64_t{1} << 63);
}
// The functions of the calculation, each rounded to extended.
#if CONOLUX_X87_FUNCTIONS_FROM_MPFR
// From MPFR, correctly rounded (extended_functions_mpfr.cpp): the build
// asks for it where the C library's are not good enough (MinGW).
Extended Tan(double x);
Extended Cos(double x);
Extended Exp(Extended x);
Extended Log(Extended x);
#else
inline Extended Tan(double x) { return std::tan(static_cast<Extended>(x)); }
inline Extended Cos(double x) { return std::cos(static_cast<Extended>(x)); }
inline Extended Exp(Extended x) { return std::exp(x); }
inline Extended Log(Extended x) { return std::log(x); }
#endif

#else

// The portable extended number. Holds its value the way the multiple-
// precision library lays out a 64-bit number (kind and sign, binary exponent,
// one 64-bit significand word), so copying it is copying three words and no
// operation allocates. Every operation rounds to 64 bits, then to the
// subnormal precision when the result lies below 2^-16382, so the result is
// the x87 result.
class Extended {
 public:
  constexpr Extended() = default;  // +0
  // Exact: every int, float and double fits.
  Extended(int v);     // NOLINT(google-explicit-constructor)
  Extended(float v);   // NOLINT(google-explicit-constructor)
  Extended(double v);  // NOLINT(google-explicit-constructor)
  // Rounded to nearest: long double may be wider than extended.
  explicit Extended(long double v);

  // Rounded to nearest even; values beyond the format's range become
  // infinities, values below its normal range subnormals or zero.
  explicit operator float() const;
  explicit operator double() const;
  // Exact where long double is the x87 format or wider (the 128-bit format
  // of ARM64); the checks use it to hand values to long double code.
  explicit operator long double() const;
  // Truncated toward zero, as the built-in conversions; the value must fit.
  explicit operator int() const;
  explicit operator std::uint64_t() const;

  friend Extended operator+(const Extended& a, const Extended& b);
  friend Extended operator-(const Extended& a, const Extended& b);
  friend Extended operator*(const Extended& a, const Extended& b);
  friend Extended operator/(const Extended& a, const Extended& b);
  friend Extended operator-(const Extended& a);
  Extended& operator+=(const Extended& b) { return *this = *this + b; }
  Extended& operator-=(const Extended& b) { return *this = *this - b; }
  Extended& operator*=(const Extended& b) { return *this = *this * b; }
  Extended& operator/=(const Extended& b) { return *this = *this / b; }

  // As for IEEE numbers: a NaN is unordered and unequal to everything.
  friend bool operator==(const Extended& a, const Extended& b);
  friend bool operator!=(const Extended& a, const Extended& b) { return !(a == b); }
  friend bool operator<(const Extended& a, const Extended& b);
  friend bool operator>(const Extended& a, const Extended& b) { return b < a; }
  friend bool operator<=(const Extended& a, const Extended& b);
  friend bool operator>=(const Extended& a, const Extended& b) { return b <= a; }

  friend bool IsNan(const Extended& v) { return v.kind_ == kNan || v.kind_ == -kNan; }
  friend bool IsInf(const Extended& v) { return v.kind_ == kInf || v.kind_ == -kInf; }
  friend bool IsFinite(const Extended& v) { return !IsNan(v) && !IsInf(v); }
  friend bool SignBit(const Extended& v) { return v.kind_ < 0; }
  friend Extended Abs(const Extended& v) {
    Extended a = v;
    if (a.kind_ < 0) a.kind_ = -a.kind_;
    return a;
  }
  friend Extended Floor(const Extended& v);
  friend Extended Rint(const Extended& v);
  friend int BinaryExponent(const Extended& v) { return static_cast<int>(v.exponent_); }

  // The largest finite value, the smallest normal one, the smallest
  // subnormal, +infinity and a quiet NaN.
  static Extended Max();
  static Extended MinNormal();
  static Extended DenormMin();
  static Extended Infinity();
  static Extended QuietNaN();

  // The kinds, numbered as the multiple-precision library numbers them; the
  // sign of kind_ is the sign of the value.
  static constexpr int kNan = 0, kInf = 1, kZero = 2, kRegular = 3;

 private:
  friend class ExtendedAccess;
  int kind_ = kZero;
  long exponent_ = 0;              // |value| = 0.significand × 2^exponent_
  std::uint64_t significand_ = 0;  // leading bit set for a regular value
};

Extended Floor(const Extended& v);
Extended Rint(const Extended& v);
Extended Tan(double x);
Extended Cos(double x);
Extended Exp(const Extended& x);
Extended Log(const Extended& x);

// 10^n (n >= 0) rounded once to extended, for the tables of powers of ten.
Extended NearestPowerOfTen(int n);

// The nearest integer to v, ties to even, for 0 <= v < 2^63.
inline std::uint64_t NearestInteger(const Extended& v) { return static_cast<std::uint64_t>(Rint(v)); }

#endif

// 10^n in extended precision for 0 <= n, each factor rounded to extended once
// it is used; +inf when 10^n is beyond the extended range.
Extended PowerOfTen(int n);

// v × 10^n (n > 0) or v / 10^-n (n < 0), each step rounded to extended. When
// the power itself would leave the extended range the scaling goes in steps,
// so a value that fits comes out right instead of as inf × 0 or 0.
Extended ScaleByPowerOfTen(Extended v, int n);

// Runs a piece of arithmetic under the default floating-point environment
// (round to nearest, 64-bit significand on x87, every trap masked) and gives
// the caller's environment back afterwards, flags included. Failures are
// found by explicit checks, never by traps, so nothing a library did to the
// caller's environment can change a digit or raise a signal here.
//
// Saving and loading the whole environment costs more than a calculation's
// arithmetic. So on x87, when the caller already runs under the default
// control settings with no x87 flag raised, which is the usual case, the
// environment stays as it is; on the way out the x87 flags are cleared again
// and the SSE control and status register, which carries the flags of the
// caller's double arithmetic, is loaded back as it was.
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
  static bool AlreadyDefault() { return false; }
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

#if CONOLUX_PORTABLE_EXTENDED
template <>
class std::numeric_limits<conolux::Extended> {
 public:
  static constexpr bool is_specialized = true;
  static constexpr bool is_signed = true;
  static constexpr bool has_infinity = true;
  static constexpr bool has_quiet_NaN = true;
  static constexpr int digits = 64;
  static constexpr int max_exponent = 16384;
  static constexpr int min_exponent = -16381;
  static conolux::Extended max() { return conolux::Extended::Max(); }
  static conolux::Extended lowest() { return -conolux::Extended::Max(); }
  static conolux::Extended min() { return conolux::Extended::MinNormal(); }
  static conolux::Extended denorm_min() { return conolux::Extended::DenormMin(); }
  static conolux::Extended infinity() { return conolux::Extended::Infinity(); }
  static conolux::Extended quiet_NaN() { return conolux::Extended::QuietNaN(); }
};
#endif
