// SPDX-License-Identifier: GPL-3.0-or-later
#include "result_number.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "extended.h"
#include "fp_environment.h"
#include "power_of_ten.h"

namespace conolux {
namespace {

// Every value is first written as 18 significant digits; the patterns round
// from those, and the exponent form keeps 15 of them.
constexpr int kSignificantDigits = 18;
constexpr int kExponentFormDigits = 15;
constexpr int kExponentFormFrom = 18;  // magnitudes of 10^18 and more
// floor(n · log10 2) for every binary exponent n of the extended range, as
// (n · 646456993) >> 31; 646456993 / 2^31 is log10 2 to 10 digits, enough
// that no n within ±16500 lands on the other side of an integer.
constexpr std::int64_t kLog10Of2Times2To31 = 646456993;
// 10^17 and 10^18, exact in a double.
const Extended kLow(1e17), kHigh(1e18);
const Extended kTen(10);
constexpr std::uint64_t kTenTo18 = 1000000000000000000ULL;

// "00".."99", so two digits are written per division.
constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

struct Digits {
  char digit[kSignificantDigits];  // '0'..'9'
  int count;                       // significant digits kept
  int exponent;                    // value = 0.d1d2... × 10^exponent
};

// |value| as 18 digits: scaled to an 18-digit integer in extended precision
// and rounded to nearest, ties to even. Zero and values below the extended
// normal range give count 0.
Digits EighteenDigits(Extended magnitude) {
  Digits d;
  d.count = 0;
  d.exponent = 0;
  if (magnitude == 0 || magnitude < std::numeric_limits<Extended>::min()) return d;

  const std::int64_t belowTop = BinaryExponent(magnitude) - 1;
  int e = static_cast<int>((belowTop * kLog10Of2Times2To31) >> 31) + 1;
  Extended scaled = ScaleByPowerOfTen(magnitude, kSignificantDigits - e);
  if (scaled < kLow) {
    --e;
    scaled = ScaleByPowerOfTen(magnitude, kSignificantDigits - e);
  } else if (scaled >= kHigh) {
    ++e;
    scaled = ScaleByPowerOfTen(magnitude, kSignificantDigits - e);
  }
  std::uint64_t integer = NearestInteger(scaled);
  if (integer >= kTenTo18) {
    integer = NearestInteger(Rint(scaled) / kTen);
    ++e;
  }
  for (int i = kSignificantDigits - 2; i >= 0; i -= 2) {
    const auto pair = static_cast<unsigned>(integer % 100);
    integer /= 100;
    d.digit[i] = kDigitPairs[2 * pair];
    d.digit[i + 1] = kDigitPairs[2 * pair + 1];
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

// The longest text: a sign, 18 integer digits, the separator and 4 decimals
// (24 bytes); or the exponent form's 22 at most.
static_assert(detail::kMaxResultTextBytes >= 24);

std::size_t ExponentForm(Digits d, bool negative, char separator, char* out) {
  RoundTo(d, kExponentFormDigits);
  char* p = out;
  if (negative) *p++ = '-';
  *p++ = d.digit[0];
  if (d.count > 1) {
    *p++ = separator;
    std::memcpy(p, d.digit + 1, d.count - 1);
    p += d.count - 1;
  }
  *p++ = 'E';
  char exponent[8];
  int n = 0;
  for (int value = d.exponent - 1; value != 0 || n == 0; value /= 10) {
    exponent[n++] = static_cast<char>('0' + value % 10);
  }
  while (n > 0) *p++ = exponent[--n];
  return static_cast<std::size_t>(p - out);
}

std::size_t CopyText(const char* text, char* out) {
  const std::size_t size = std::strlen(text);
  std::memcpy(out, text, size);
  return size;
}

// Every result the calculation hands over is a stored single or twice one,
// so most texts can be had from the single's bits in integer arithmetic, with
// no scaling at all. The text comes from the 18 digits the scaling gives; they
// lie within two units of the 18th digit of the exact value, and, for the
// values taken here, that is far less than 2^-10 of the pattern's last
// decimal. So rounding the exact value gives the same text except where it
// lies within that distance of a tie, and those few go the long way. An
// exact tie is exact in the scaling as well and rounds up in both.
constexpr int kSingleFractionBits = 23;
constexpr int kMaxIntegerShift = 26;     // integers below 2^50
constexpr int kMaxFractionShift = 40;    // below that, a single rounds to 0
constexpr int kNearTieBits = 10;
constexpr std::uint32_t kPowersOfTen[] = {1, 10, 100, 1000, 10000};

// Writes the text of the single `value` into `out` and returns its length,
// or returns 0 where only the scaling can tell the text.
std::size_t FormatSingle(float value, DisplayPattern pattern, char separator, char* out) {
  if (pattern.maxDecimals > 4 || pattern.minDecimals > pattern.maxDecimals) return 0;
  std::uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  const bool negative = (bits >> 31) != 0;
  const int biased = static_cast<int>((bits >> kSingleFractionBits) & 0xFF);
  std::uint64_t significand = bits & ((1u << kSingleFractionBits) - 1);
  if (biased != 0) significand |= 1u << kSingleFractionBits;
  // |value| = significand × 2^shift
  const int shift = (biased != 0 ? biased : 1) - 127 - kSingleFractionBits;
  const std::uint32_t scale = kPowersOfTen[pattern.maxDecimals];

  std::uint64_t integer = 0, decimals = 0;  // |value| rounded: integer.decimals
  if (shift >= 0) {
    if (shift > kMaxIntegerShift) return 0;
    integer = significand << shift;
  } else if (-shift <= kMaxFractionShift) {
    const int s = -shift;
    integer = significand >> s;
    const std::uint64_t scaled = (significand & ((std::uint64_t{1} << s) - 1)) * scale;
    decimals = scaled >> s;
    const std::uint64_t rest = scaled & ((std::uint64_t{1} << s) - 1);
    const std::uint64_t half = std::uint64_t{1} << (s - 1);
    const std::uint64_t distance = rest > half ? rest - half : half - rest;
    if (distance != 0 && distance < (std::uint64_t{1} << s >> kNearTieBits)) return 0;
    if (rest >= half && ++decimals == scale) {
      decimals = 0;
      ++integer;
    }
  }

  int shown = pattern.maxDecimals;
  while (shown > pattern.minDecimals && decimals % 10 == 0) {
    decimals /= 10;
    --shown;
  }
  char* p = out;
  if (negative && (integer != 0 || decimals != 0)) *p++ = '-';
  char digits[20];
  int n = 0;
  do {
    digits[n++] = static_cast<char>('0' + integer % 10);
    integer /= 10;
  } while (integer != 0);
  while (n > 0) *p++ = digits[--n];
  *p++ = separator;
  for (int i = shown - 1; i >= 0; --i, decimals /= 10) p[i] = static_cast<char>('0' + decimals % 10);
  p += shown;
  return static_cast<std::size_t>(p - out);
}

}  // namespace

namespace detail {

std::size_t FormatResultNumberInDefaultEnvironment(Extended value, DisplayPattern pattern,
                                                   char separator, char* out) {
  const float single = static_cast<float>(value);
  if (Extended(single) == value) {
    if (const std::size_t size = FormatSingle(single, pattern, separator, out)) return size;
  }
  return FormatResultNumberByScaling(value, pattern, separator, out);
}

std::size_t FormatResultNumberByScaling(Extended value, DisplayPattern pattern, char separator,
                                        char* out) {
  if (IsNan(value)) return CopyText("NAN", out);
  if (IsInf(value)) return CopyText(value > 0 ? "INF" : "-INF", out);

  const bool negative = SignBit(value);
  Digits d = EighteenDigits(Abs(value));
  if (d.count > 0 && d.exponent > kExponentFormFrom) {
    return ExponentForm(d, negative, separator, out);
  }

  RoundTo(d, d.exponent + pattern.maxDecimals);
  const bool zero = d.count == 0;
  if (zero) d.exponent = 0;

  char* p = out;
  if (negative && !zero) *p++ = '-';
  if (d.exponent <= 0) {
    *p++ = '0';
  } else {
    for (int i = 0; i < d.exponent; ++i) *p++ = i < d.count ? d.digit[i] : '0';
  }
  *p++ = separator;
  int decimals = 0;
  for (int i = d.exponent; i < d.count; ++i, ++decimals) *p++ = i < 0 ? '0' : d.digit[i];
  for (; decimals < pattern.minDecimals; ++decimals) *p++ = '0';
  return static_cast<std::size_t>(p - out);
}

std::string FormatResultNumberInDefaultEnvironment(Extended value, DisplayPattern pattern,
                                                   char separator) {
  char text[kMaxResultTextBytes];
  return std::string(text, FormatResultNumberInDefaultEnvironment(value, pattern, separator, text));
}

}  // namespace detail

std::string FormatResultNumber(Extended value, DisplayPattern pattern, char separator) {
  DefaultFloatEnvironment environment;
  return detail::FormatResultNumberInDefaultEnvironment(value, pattern, separator);
}

}  // namespace conolux
