// SPDX-License-Identifier: GPL-3.0-or-later
#include "entry_number.h"

#include <cmath>
#include <string>

#include "exception.h"
#include "extended.h"
#include "fp_environment.h"
#include "power_of_ten.h"

namespace conolux {
namespace {

// Exponent digits are taken while the exponent is below this; the digit that
// reaches it is the last one, so "1e4999" still parses (and is out of range)
// while "1e5000" has a character too many.
constexpr int kExponentDigitLimit = 500;

// Fraction digits beyond this many only push the value further under the
// extended range; counting on would only risk overflowing the counter.
constexpr long kMaxCountedFractionDigits = 100000;

[[noreturn]] void ThrowInvalid(std::string_view text) {
  std::string message;
  message.reserve(text.size() + 40);
  message += '\'';
  message += text;
  message += "' is not a valid floating point value";
  throw EConvertError(std::move(message));
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

namespace detail {

Extended ParseEntryNumberInDefaultEnvironment(std::string_view text, char separator) {
  std::size_t i = 0;
  const std::size_t n = text.size();
  auto skipBlanks = [&] {
    while (i < n && text[i] == ' ') ++i;
  };

  skipBlanks();
  bool negative = false;
  if (i < n && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';

  const Extended ten(10);
  Extended mantissa(0);
  long fractionDigits = 0;
  bool anyMantissa = false;
  while (i < n && IsDigit(text[i])) {
    mantissa = mantissa * ten + Extended(text[i++] - '0');
    anyMantissa = true;
  }
  if (i < n && text[i] == separator) {
    ++i;
    anyMantissa = true;
    while (i < n && IsDigit(text[i])) {
      mantissa = mantissa * ten + Extended(text[i++] - '0');
      if (fractionDigits < kMaxCountedFractionDigits) ++fractionDigits;
    }
  }
  if (!anyMantissa) ThrowInvalid(text);

  int exponent = 0;
  if (i < n && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    bool negativeExponent = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) negativeExponent = text[i++] == '-';
    while (i < n && IsDigit(text[i]) && exponent < kExponentDigitLimit) {
      exponent = exponent * 10 + (text[i++] - '0');
    }
    if (negativeExponent) exponent = -exponent;
  }

  skipBlanks();
  if (i != n) ThrowInvalid(text);

  // A zero mantissa is zero at any scale; scaling it could only produce
  // 0 × inf and reject a text that means nothing but zero.
  Extended value = mantissa;
  if (value != 0) {
    value = ScaleByPowerOfTen(value, static_cast<int>(exponent - fractionDigits));
  }
  if (!IsFinite(value)) ThrowInvalid(text);
  return negative ? -value : value;
}

}  // namespace detail

Extended ParseEntryNumber(std::string_view text, char separator) {
  DefaultFloatEnvironment environment;
  return detail::ParseEntryNumberInDefaultEnvironment(text, separator);
}

}  // namespace conolux
