// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/check/exact_decimal.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace conolux::check {
namespace {

// A non-negative integer in base 10^9, least significant limb first; only
// what an exact binary-to-decimal expansion needs.
class BigDecimalInteger {
 public:
  explicit BigDecimalInteger(std::uint64_t v) {
    do {
      limbs_.push_back(static_cast<std::uint32_t>(v % kBase));
      v /= kBase;
    } while (v != 0);
  }

  void MultiplyBy(std::uint32_t factor) {
    std::uint64_t carry = 0;
    for (std::uint32_t& limb : limbs_) {
      const std::uint64_t product = std::uint64_t{limb} * factor + carry;
      limb = static_cast<std::uint32_t>(product % kBase);
      carry = product / kBase;
    }
    while (carry != 0) {
      limbs_.push_back(static_cast<std::uint32_t>(carry % kBase));
      carry /= kBase;
    }
  }

  // Multiplies by base^count with factors that keep each step in 64 bits.
  void MultiplyByPower(std::uint32_t base, std::uint32_t chunkFactor, int chunkCount, int count) {
    for (; count >= chunkCount; count -= chunkCount) MultiplyBy(chunkFactor);
    std::uint32_t rest = 1;
    for (; count > 0; --count) rest *= base;
    MultiplyBy(rest);
  }

  std::string ToString() const {
    std::string text = std::to_string(limbs_.back());
    for (std::size_t i = limbs_.size() - 1; i-- > 0;) {
      const std::string limb = std::to_string(limbs_[i]);
      text.append(9 - limb.size(), '0');
      text += limb;
    }
    return text;
  }

 private:
  static constexpr std::uint64_t kBase = 1000000000;
  std::vector<std::uint32_t> limbs_;
};

constexpr std::uint64_t kTenTo17 = 100000000000000000ULL;
constexpr std::uint64_t kTenTo18 = 1000000000000000000ULL;
constexpr int kIntermediateDigits = 18;

// An 18-significant-digit decimal: n × 10^(exponent - 18), 10^17 <= n < 10^18.
struct Decimal18 {
  std::uint64_t n;
  int exponent;
};

Decimal18 Next(Decimal18 d) {
  if (++d.n == kTenTo18) return {kTenTo17, d.exponent + 1};
  return d;
}

Decimal18 Previous(Decimal18 d) {
  if (d.n == kTenTo17) return {kTenTo18 - 1, d.exponent - 1};
  return {d.n - 1, d.exponent};
}

// Nearest 18-digit decimal to an exact expansion, ties to even.
Decimal18 RoundToEighteen(const DecimalExpansion& exact) {
  std::string head = exact.digits.substr(0, kIntermediateDigits);
  head.append(kIntermediateDigits - head.size(), '0');
  Decimal18 d{std::stoull(head), exact.exponent};
  if (exact.digits.size() > kIntermediateDigits) {
    const std::string tail = exact.digits.substr(kIntermediateDigits);
    const bool aboveHalf = tail[0] > '5' || (tail[0] == '5' && tail.size() > 1);
    const bool half = tail == "5";
    if (aboveHalf || (half && d.n % 2 == 1)) d = Next(d);
  }
  return d;
}

std::uint64_t PowerOfTen(int n) {
  std::uint64_t p = 1;
  while (n-- > 0) p *= 10;
  return p;
}

std::string TextOf(Decimal18 d, bool negative, DisplayPattern pattern, char separator) {
  constexpr int kExponentFormFrom = 18;
  if (d.exponent > kExponentFormFrom) {
    // 15 significant digits, half away from zero, then an exponent.
    std::uint64_t kept = (d.n + 500) / 1000;
    int exponent = d.exponent;
    if (kept == kTenTo18 / 1000) {
      kept /= 10;
      ++exponent;
    }
    std::string digits = std::to_string(kept);
    while (digits.back() == '0') digits.pop_back();
    std::string text = negative ? "-" : "";
    text += digits[0];
    if (digits.size() > 1) text += separator + digits.substr(1);
    return text + "E" + std::to_string(exponent - 1);
  }

  // The value times 10^decimals, rounded half away from zero to an integer.
  const int decimals = pattern.maxDecimals;
  const int shift = d.exponent - kIntermediateDigits + decimals;  // value·10^dec = n·10^shift
  unsigned __int128 scaled;
  if (shift >= 0) {
    scaled = static_cast<unsigned __int128>(d.n) * PowerOfTen(shift);
  } else if (-shift > kIntermediateDigits) {
    scaled = 0;
  } else {
    const unsigned __int128 divisor = static_cast<unsigned __int128>(PowerOfTen(-shift - 1)) * 10;
    scaled = (d.n + divisor / 2) / divisor;
  }

  const auto decimalDivisor = static_cast<unsigned __int128>(PowerOfTen(decimals));
  std::string whole;
  for (unsigned __int128 i = scaled / decimalDivisor; i != 0 || whole.empty(); i /= 10) {
    whole.insert(whole.begin(), static_cast<char>('0' + static_cast<int>(i % 10)));
  }
  std::string fraction = std::to_string(static_cast<std::uint64_t>(scaled % decimalDivisor));
  fraction.insert(0, decimals - fraction.size(), '0');
  while (static_cast<int>(fraction.size()) > pattern.minDecimals && fraction.back() == '0') {
    fraction.pop_back();
  }
  const bool showsSign = negative && scaled != 0;
  return (showsSign ? "-" : "") + whole + separator + fraction;
}

}  // namespace

DecimalExpansion ExactDecimal(long double value) {
  DecimalExpansion result;
  value = std::fabs(value);
  if (value == 0.0L) return result;

  // value = significand × 2^binaryExponent with an odd 64-bit significand.
  int binaryExponent = 0;
  const long double fraction = std::frexp(value, &binaryExponent);
  auto significand = static_cast<std::uint64_t>(std::ldexp(fraction, 64));
  binaryExponent -= 64;
  while (significand % 2 == 0) {
    significand /= 2;
    ++binaryExponent;
  }

  BigDecimalInteger integer(significand);
  int decimalShift = 0;
  if (binaryExponent >= 0) {
    integer.MultiplyByPower(2, 1U << 29, 29, binaryExponent);
  } else {
    // m / 2^k = m·5^k / 10^k
    integer.MultiplyByPower(5, 1220703125U, 13, -binaryExponent);
    decimalShift = binaryExponent;
  }
  result.digits = integer.ToString();
  result.exponent = static_cast<int>(result.digits.size()) + decimalShift;
  while (result.digits.back() == '0') result.digits.pop_back();
  return result;
}

std::vector<std::string> AcceptedResultTexts(long double value, DisplayPattern pattern,
                                             char separator) {
  if (std::isnan(value)) return {"NAN"};
  if (std::isinf(value)) return {value > 0 ? "INF" : "-INF"};
  const bool negative = std::signbit(value);
  if (std::fabs(value) < std::numeric_limits<long double>::min()) {
    return {TextOf({0, 0}, negative, pattern, separator)};
  }

  const DecimalExpansion exact = ExactDecimal(value);
  const Decimal18 nearest = RoundToEighteen(exact);
  std::vector<std::string> texts = {TextOf(nearest, negative, pattern, separator)};

  const bool exactInEighteen = exact.digits.size() <= kIntermediateDigits;
  const int scale = kIntermediateDigits - nearest.exponent;
  if (exactInEighteen && scale <= kExactPowerOfTen && scale >= -kExactPowerOfTen) return texts;
  for (const Decimal18 neighbour : {Previous(nearest), Next(nearest)}) {
    std::string text = TextOf(neighbour, negative, pattern, separator);
    if (text != texts[0] && (texts.size() < 2 || text != texts[1])) texts.push_back(text);
  }
  return texts;
}

}  // namespace conolux::check

namespace conolux::check {

std::string StrtoldTextIfExact(std::string_view text, char separator) {
  const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
  std::size_t i = 0;
  const std::size_t n = text.size();
  while (i < n && text[i] == ' ') ++i;
  std::string result;
  if (i < n && (text[i] == '+' || text[i] == '-')) result += text[i++];

  std::string whole, fraction;
  while (i < n && isDigit(text[i])) whole += text[i++];
  bool point = false;
  if (i < n && text[i] == separator) {
    point = true;
    ++i;
    while (i < n && isDigit(text[i])) fraction += text[i++];
  }
  if (whole.empty() && fraction.empty() && !point) return {};

  int exponent = 0;
  if (i < n && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    while (i < n && isDigit(text[i]) && exponent < 500) exponent = exponent * 10 + (text[i++] - '0');
    if (negative) exponent = -exponent;
  }
  while (i < n && text[i] == ' ') ++i;
  if (i != n) return {};

  const std::string digits = whole + fraction;
  const std::size_t first = digits.find_first_not_of('0');
  const std::size_t significant = first == std::string::npos ? 0 : digits.size() - first;
  const long scale = static_cast<long>(exponent) - static_cast<long>(fraction.size());
  if (significant > kExactEntryDigits) return {};
  if (significant > 0 && (scale > kExactPowerOfTen || scale < -kExactPowerOfTen)) return {};
  return result + (whole.empty() ? "0" : whole) + "." + fraction + "e" + std::to_string(exponent);
}

}  // namespace conolux::check
