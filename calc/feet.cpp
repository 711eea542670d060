// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/feet.h"

#include <string>

#include "calc/entry_number.h"
#include "calc/exception.h"

namespace conolux {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// 1 ft = 0.3048 m exactly, 1 fc = 10.7639 lx; the factors enter the
// arithmetic as whole numbers, which extended holds exactly.
const Extended kFootTenThousandths = 3048;       // 0.3048 m × 10000
const Extended kTenThousand = 10000;
const Extended kSquareFootHundredMillionths = 9290304;  // 0.3048² m² × 10^8
const Extended kHundredMillion = 100000000;
const Extended kFootCandleTenThousandths = 107639;      // 10.7639 lx × 10000

// A distance in feet typed to three decimals or more (steps under a
// millimetre) is most likely a metre figure someone converted: 4 m is
// 13.1234 ft to four decimals, which is 4.00001232 m, and the results at those
// 12 ppm too far differ from the results at 4 m in their shown digits. So when
// a metre figure with no more decimals than the feet lies within half a typed
// step of the feet, that figure is taken, the one with the fewest decimals.
// The distance moves by less than the typed figure's own rounding, never more.
// A figure in feet with fewer decimals (10 ft, 12.5 ft) is taken as exact.
constexpr std::size_t kConvertedFeetDecimals = 3;

// `product` holds the exact metres in units of 10^-(decimals + 4) m, where
// `decimals` is the number typed in feet. Half a typed step, 0.5 × 10^-decimals
// ft, is 1524 of those units.
void SnapToShortestMetres(std::string& product, std::size_t decimals) {
  // Whether the digits above the last four are all 0 (or all 9) from a
  // place on is read off the last digit that is not: one scan, however many
  // decimals were typed.
  const std::size_t lowAt = product.size() - 4;
  const std::size_t lastNonZero = product.find_last_not_of('0', lowAt - 1);
  const std::size_t lastNonNine = product.find_last_not_of('9', lowAt - 1);
  const int low = std::stoi(product.substr(lowAt));
  for (std::size_t metreDecimals = 0; metreDecimals <= decimals; ++metreDecimals) {
    const std::size_t dropped = decimals + 4 - metreDecimals;  // digits below that step
    const std::size_t at = product.size() - dropped;
    const auto onlyFrom = [at](std::size_t last) { return last == std::string::npos || last < at; };
    const bool down = onlyFrom(lastNonZero) && low < 1524;
    const bool up = onlyFrom(lastNonNine) && low > 10000 - 1524;
    if (!down && !up) continue;
    product.replace(at, dropped, dropped, '0');
    if (up) {
      std::size_t i = at;
      while (i > 0 && product[i - 1] == '9') product[--i] = '0';
      if (i == 0) {
        product.insert(0, 1, '1');
      } else {
        ++product[i - 1];
      }
    }
    return;
  }
}

}  // namespace

std::string FeetToMetresText(std::string_view feet, char separator) {
  try {
    ParseEntryNumber(feet, separator);
  } catch (const Exception&) {
    return std::string(feet);
  }
  // blanks, sign, then the significand's digits and separator; what follows
  // (exponent, blanks) stays as typed.
  std::size_t start = 0;
  while (start < feet.size() && feet[start] == ' ') ++start;
  if (start < feet.size() && (feet[start] == '+' || feet[start] == '-')) ++start;
  std::size_t end = start;
  std::string digits;
  std::size_t decimals = 0;
  bool afterSeparator = false;
  for (; end < feet.size() && (IsDigit(feet[end]) || feet[end] == separator); ++end) {
    if (feet[end] == separator) {
      afterSeparator = true;
    } else {
      digits += feet[end];
      if (afterSeparator) ++decimals;
    }
  }
  // digits × 3048, then four more decimals.
  std::string product(digits.size() + 4, '0');
  unsigned carry = 0;
  for (std::size_t i = 0; i < product.size(); ++i) {
    const unsigned digit = i < digits.size() ? digits[digits.size() - 1 - i] - '0' : 0;
    const unsigned value = digit * 3048 + carry;
    product[product.size() - 1 - i] = static_cast<char>('0' + value % 10);
    carry = value / 10;
  }
  const bool plain = feet.find_first_not_of(' ', end) == std::string_view::npos;
  if (plain && decimals >= kConvertedFeetDecimals) SnapToShortestMetres(product, decimals);
  decimals += 4;
  std::size_t first = 0;  // no leading zeros, but one digit before the separator
  while (first + decimals + 1 < product.size() && product[first] == '0') ++first;
  const std::size_t whole = product.size() - decimals;
  std::string metres = whole == 0 ? "0" : product.substr(first, whole - first);
  metres += separator;
  metres += product.substr(whole);
  return std::string(feet.substr(0, start)) + metres + std::string(feet.substr(end));
}

Extended MetresToFeet(Extended metres) { return metres * kTenThousand / kFootTenThousandths; }

Extended SquareMetresToSquareFeet(Extended squareMetres) {
  return squareMetres * kHundredMillion / kSquareFootHundredMillionths;
}

Extended LuxToFootCandles(Extended lux) { return lux * kTenThousand / kFootCandleTenThousandths; }

}  // namespace conolux
