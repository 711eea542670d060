#include "result_number.h"

#include <cmath>
#include <cstdint>

#include "decimal_separator.h"
#include "extended.h"

namespace conolux {
namespace {

// Every value is first written as 18 significant digits; the patterns round
// from those, and the exponent form keeps 15 of them.
constexpr int kSignificantDigits = 18;
constexpr int kExponentFormDigits = 15;
constexpr int kExponentFormFrom = 18;  // magnitudes of 10^18 and more
// log10(2) rounded to extended, written as the exact sum of two doubles so
// that every compiler, whatever its long double, reads the same 64 bits.
const Extended kLog10Of2 = Extended(0x1.34413509f79ffp-2) + Extended(-0x1.9cp-59);
// 10^17 and 10^18, exact in a double.
const Extended kLow(1e17), kHigh(1e18);
const Extended kTen(10);

struct Digits {
  char digit[kSignificantDigits];  // '0'..'9'
  int count;                       // significant digits kept
  int exponent;                    // value = 0.d1d2... × 10^exponent
};

// |value| as 18 digits: scaled to an 18-digit integer in extended precision
// and rounded to nearest, ties to even. Zero and values below the extended
// normal range give count 0.
Digits EighteenDigits(Extended magnitude) {
  Digits d{};
  if (magnitude == 0 || magnitude < std::numeric_limits<Extended>::min()) return d;

  const int binaryExponent = BinaryExponent(magnitude);
  int e = static_cast<int>(Floor(Extended(binaryExponent - 1) * kLog10Of2)) + 1;
  Extended scaled = ScaleByPowerOfTen(magnitude, kSignificantDigits - e);
  if (scaled < kLow) {
    --e;
    scaled = ScaleByPowerOfTen(magnitude, kSignificantDigits - e);
  } else if (scaled >= kHigh) {
    ++e;
    scaled = ScaleByPowerOfTen(magnitude, kSignificantDigits - e);
  }
  Extended rounded = Rint(scaled);
  if (rounded >= kHigh) {
    rounded = Rint(rounded / kTen);
    ++e;
  }
  auto integer = static_cast<std::uint64_t>(rounded);
  for (int i = kSignificantDigits - 1; i >= 0; --i) {
    d.digit[i] = static_cast<char>('0' + integer % 10);
    integer /= 10;
  }
  d.count = kSignificantDigits;
  d.exponent = e;
  return d;
}

// Keeps the first `keep` digits, rounding half up on the first dropped one
// and carrying leftwards; then drops trailing zeros.
void RoundTo(Digits& d, int keep) {
  if (keep < 0) {
    d.count = 0;
    return;
  }
  if (keep < d.count) {
    const bool up = d.digit[keep] >= '5';
    d.count = keep;
    if (up) {
      int i = keep - 1;
      while (i >= 0 && d.digit[i] == '9') --i;
      if (i < 0) {
        d.digit[0] = '1';
        d.count = 1;
        ++d.exponent;
      } else {
        ++d.digit[i];
        d.count = i + 1;
      }
    }
  }
  while (d.count > 0 && d.digit[d.count - 1] == '0') --d.count;
}

std::string ExponentForm(Digits d, bool negative, char separator) {
  RoundTo(d, kExponentFormDigits);
  std::string text;
  if (negative) text += '-';
  text += d.digit[0];
  if (d.count > 1) {
    text += separator;
    text.append(d.digit + 1, d.count - 1);
  }
  text += 'E';
  text += std::to_string(d.exponent - 1);
  return text;
}

}  // namespace

namespace detail {

std::string FormatResultNumberInDefaultEnvironment(Extended value, DisplayPattern pattern,
                                                   char separator) {
  if (IsNan(value)) return "NAN";
  if (IsInf(value)) return value > 0 ? "INF" : "-INF";

  const bool negative = SignBit(value);
  Digits d = EighteenDigits(Abs(value));
  if (d.count > 0 && d.exponent > kExponentFormFrom) return ExponentForm(d, negative, separator);

  RoundTo(d, d.exponent + pattern.maxDecimals);
  const bool zero = d.count == 0;
  if (zero) d.exponent = 0;

  std::string text;
  text.reserve(24);
  if (negative && !zero) text += '-';
  if (d.exponent <= 0) {
    text += '0';
  } else {
    for (int i = 0; i < d.exponent; ++i) text += i < d.count ? d.digit[i] : '0';
  }
  text += separator;
  int decimals = 0;
  for (int i = d.exponent; i < d.count; ++i, ++decimals) {
    text += i < 0 ? '0' : d.digit[i];
  }
  for (; decimals < pattern.minDecimals; ++decimals) text += '0';
  return text;
}

}  // namespace detail

std::string FormatResultNumber(Extended value, DisplayPattern pattern, char separator) {
  DefaultFloatEnvironment environment;
  return detail::FormatResultNumberInDefaultEnvironment(value, pattern, separator);
}

std::string FormatResultNumber(Extended value, DisplayPattern pattern) {
  return FormatResultNumber(value, pattern, DecimalSeparator());
}

}  // namespace conolux
