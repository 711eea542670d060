// SPDX-License-Identifier: GPL-3.0-or-later
#include "illumination.h"

#include <cmath>
#include <limits>

#include "entry_number.h"
#include "exception.h"
#include "extended.h"
#include "fp_environment.h"
#include "result_number.h"

namespace conolux {
namespace {

// The constants, each in the width it enters the arithmetic with.
const Extended kOneOver180 = Extended(1) / Extended(180);  // nearest extended value
constexpr double kPi = 3.141592653589793;           // nearest double
constexpr double kTwoPi = 6.283185307179586;        // nearest double
constexpr float kHalf = 0.5f;
constexpr float kOne = 1.0f;
constexpr float kTwo = 2.0f;

// tan and cos give up on arguments this large (all precision lost) and
// answer NaN without complaint.
constexpr double kTotalLossOfPrecision = 9007199254740992.0;  // 2^53

const char* const kOverflowMessage = "Floating point overflow";
const char* const kZeroDivideMessage = "Floating point division by zero";
const char* const kInvalidOpMessage = "Invalid floating point operation";
const char* const kPowOverflowReport = "pow: OVERFLOW error";

// Stores an extended value into a single: rounds to nearest, and a finite
// value whose rounding exceeds the largest single is an overflow. Infinities
// and NaNs are stored as they are.
// The throw lives apart, so the store itself stays small enough to inline.
[[noreturn, gnu::noinline, gnu::cold]] void ThrowOverflow() { throw EOverflow(kOverflowMessage); }

inline float Store(Extended value) {
  const float stored = static_cast<float>(value);
  if (std::isinf(stored) && IsFinite(value)) [[unlikely]] ThrowOverflow();
  return stored;
}

// dividend / divisor, with the faults a trapping unit would raise.
Extended Divide(Extended dividend, Extended divisor) {
  if (divisor == 0 && !IsNan(dividend)) {
    if (dividend == 0) throw EInvalidOp(kInvalidOpMessage);
    throw EZeroDivide(kZeroDivideMessage);
  }
  return dividend / divisor;
}

TanAndCosine RunTimeTanAndCos(double x) {
  if (std::fabs(x) >= kTotalLossOfPrecision) {
    const Extended nan = std::numeric_limits<Extended>::quiet_NaN();
    return {nan, nan};
  }
  return TanAndCos(x);
}

class Pow {
 public:
  explicit Pow(const MathErrorReporter& report) : report_(report) {}

  // x², exact in extended for every single x.
  Extended Square(double x) const {
    if (std::isnan(x)) return Overflow();
    if (x == 0.0) return Extended(0);
    const Extended wide = x;
    return wide * wide;
  }

  // e^(0.5 · ln x), for x >= 0.
  Extended SquareRoot(double x) const {
    if (std::isinf(x) || std::isnan(x)) return Overflow();
    if (x == 0.0) return Extended(0);
    return Exp(Extended(0.5) * Log(Extended(x)));
  }

  // SquareRoot(x) stored as a single. The logarithm and the exponential
  // leave e^(0.5 · ln x) within 2^-57 of the true root (ln x is at most 89
  // for a single, and each function is correctly rounded to extended), and
  // the double square root, correctly rounded on every machine, is within
  // 2^-53 of it. So wherever that root lies farther than 2^-50 from the
  // midpoint between two singles, the true root and e^(0.5 · ln x) lie on
  // its side too, and all round to the same single: the quicker root will
  // do. Only a root near a midpoint takes the long way. The midpoints have
  // 25 bits and the differences are exact, so the test is exact in double.
  float StoredSquareRoot(float x) const {
    if (x > 0.0f && std::isfinite(x)) {
      const double root = std::sqrt(static_cast<double>(x));
      const auto single = static_cast<float>(root);
      const double below = (static_cast<double>(single) + std::nextafter(single, 0.0f)) / 2;
      const double above =
          (static_cast<double>(single) +
           std::nextafter(single, std::numeric_limits<float>::infinity())) / 2;
      const double margin = root * 0x1p-50;
      if (root - below > margin && above - root > margin) return single;
    }
    return Store(SquareRoot(x));
  }

 private:
  Extended Overflow() const {
    if (report_) report_(kPowOverflowReport);
    return std::numeric_limits<Extended>::infinity();
  }

  const MathErrorReporter& report_;
};

}  // namespace

void Calculate(const EntryTexts& entries, char separator, const ResultSink& sink,
               const MathErrorReporter& reportMathError, StoredQuantities* stored) {
  DefaultFloatEnvironment environment;
  StoredQuantities unused;
  StoredQuantities& q = stored != nullptr ? *stored : unused;
  const Pow pow(reportMathError);
  char text[detail::kMaxResultTextBytes];
  auto emit = [&](ResultField field, const Extended& value, DisplayPattern pattern) {
    sink(field, std::string_view(
                    text, detail::FormatResultNumberInDefaultEnvironment(value, pattern, separator,
                                                                         text)));
  };

  // Each entry is stored before the next one is read, so an overflowing flux
  // is reported even when the angle text is not a number.
  q.flux = Store(detail::ParseEntryNumberInDefaultEnvironment(entries.flux, separator));
  q.angle = Store(detail::ParseEntryNumberInDefaultEnvironment(entries.angle, separator));
  q.distance = Store(detail::ParseEntryNumberInDefaultEnvironment(entries.distance, separator));

  q.theta = Store(kOneOver180 * q.angle * Extended(kPi));
  const auto halfAngle = static_cast<double>(q.theta * Extended(kHalf));
  const TanAndCosine functions = RunTimeTanAndCos(halfAngle);
  q.radius = Store(functions.tan * q.distance);
  q.area = Store(pow.Square(q.radius) * Extended(kPi));
  emit(ResultField::Diameter, q.radius * Extended(kTwo), kPatternThreeDecimals);

  q.side = pow.StoredSquareRoot(q.area);
  emit(ResultField::Area, q.area, kPatternThreeDecimals);

  const Extended solidAngle = (Extended(kOne) - functions.cos) * Extended(kTwoPi);
  q.intensity = Store(Divide(q.flux, solidAngle));
  emit(ResultField::Side, q.side, kPatternSide);
  emit(ResultField::Intensity, q.intensity, kPatternThreeDecimals);

  q.illuminance = Store(Divide(q.intensity, pow.Square(q.distance)));
  emit(ResultField::Illuminance, q.illuminance, kPatternThreeDecimals);
}

}  // namespace conolux
