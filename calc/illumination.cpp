// SPDX-License-Identifier: GPL-3.0-or-later
#include "illumination.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>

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

// √x rounded to a single, for a positive finite single x, unless the root
// lies within about 2^-50 of a midpoint between two singles (then nothing).
// Done in integers, so that it is exact and no rounding mode can touch it:
// x = m · 2^(2h) with m < 2^25, then Y = m · 4^j with j chosen so that
// √Y = √m · 2^j lies in [2^23, 2^24), where a single's last place is 1.
//   RoundedSquareRootClearOfMidpoints(4.0f) -> 2.0f
std::optional<float> RoundedSquareRootClearOfMidpoints(float x) {
  std::uint32_t bits;
  std::memcpy(&bits, &x, sizeof bits);
  const int biased = static_cast<int>(bits >> 23);
  std::uint64_t m = bits & 0x7FFFFF;
  int e = biased - 150;  // x = m · 2^e
  if (biased != 0) {
    m |= 0x800000;
  } else {
    e = -149;
    while (m < 0x800000) {
      m <<= 1;
      --e;
    }
  }
  if (e % 2 != 0) {  // an even exponent: m in [2^23, 2^25)
    m <<= 1;
    --e;
  }
  const int j = m < (std::uint64_t{1} << 24) ? 12 : 11;
  const std::uint64_t y = m << (2 * j);  // below 2^48
  // r = floor(√y), a bit at a time.
  std::uint64_t r = 0;
  for (std::uint64_t bit = std::uint64_t{1} << 23; bit != 0; bit >>= 1) {
    if ((r + bit) * (r + bit) <= y) r += bit;
  }
  // The midpoint r + 1/2: 4y - (2r + 1)² is never 0, and its size against
  // y says how far √y lies from it: more than 2^-50 of √y when it exceeds
  // y / 2^46.
  const std::int64_t offMidpoint =
      static_cast<std::int64_t>(4 * y) - static_cast<std::int64_t>((2 * r + 1) * (2 * r + 1));
  const std::uint64_t distance =
      static_cast<std::uint64_t>(offMidpoint < 0 ? -offMidpoint : offMidpoint);
  if (distance <= y >> 46) return std::nullopt;
  std::uint64_t s = offMidpoint > 0 ? r + 1 : r;  // √x = √y · 2^(e/2 - j)
  int exponent = e / 2 - j;
  if (s == (std::uint64_t{1} << 24)) {
    s >>= 1;
    ++exponent;
  }
  const auto rootBits =
      static_cast<std::uint32_t>((exponent + 23 + 127) << 23) | static_cast<std::uint32_t>(s & 0x7FFFFF);
  float root;
  std::memcpy(&root, &rootBits, sizeof root);
  return root;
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
  // for a single, and each function is correctly rounded to extended), so
  // wherever the true root lies farther than 2^-50 from the midpoint between
  // two singles, both round to the same single and the quicker root will do.
  // Only a root near a midpoint takes the long way.
  float StoredSquareRoot(float x) const {
    if (x > 0.0f && std::isfinite(x)) {
      if (const std::optional<float> root = RoundedSquareRootClearOfMidpoints(x)) return *root;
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
