// SPDX-License-Identifier: GPL-3.0-or-later
// Properties checked over seeded random samples, against independent models:
// result texts against the exact decimal expansion of their value, entries
// against strtold, the stored quantities against their formulas, and the
// relations between calculations that must hold whatever the digits.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <iomanip>
#include <array>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "calc/check/exact_decimal.h"
#include "calc/check/formulas.h"
#include "calc/entry_number.h"
#include "calc/exception.h"
#include "calc/illumination.h"
#include "calc/result_number.h"

namespace conolux {
namespace {

constexpr std::uint32_t kSeed = 20261213;
constexpr int kSampleSize = 20000;

// Everything one calculation produced: the texts handed over, and the
// failure (class and message) that ended it, if any.
struct Outcome {
  std::vector<std::string> texts;
  std::string failure;
  StoredQuantities stored{};

  bool operator==(const Outcome& o) const { return texts == o.texts && failure == o.failure; }
};

std::ostream& operator<<(std::ostream& os, const Outcome& o) {
  for (const auto& t : o.texts) os << t << " | ";
  return os << "failure: " << (o.failure.empty() ? "none" : o.failure);
}

Outcome Calc(const std::string& flux, const std::string& angle, const std::string& distance,
            char separator = '.') {
  Outcome o;
  try {
    Calculate(
        {flux, angle, distance}, separator,
        [&](ResultField, std::string_view text) { o.texts.emplace_back(text); }, nullptr,
        &o.stored);
  } catch (const EConvertError& e) {
    o.failure = "EConvertError: " + e.Message();
  } catch (const EOverflow& e) {
    o.failure = "EOverflow: " + e.Message();
  } catch (const EZeroDivide& e) {
    o.failure = "EZeroDivide: " + e.Message();
  } catch (const EInvalidOp& e) {
    o.failure = "EInvalidOp: " + e.Message();
  }
  return o;
}

// Random decimal texts with a few significant digits in the ranges lamps,
// beams and rooms use, and now and then far outside them.
class EntrySampler {
 public:
  explicit EntrySampler(std::uint32_t seed) : random_(seed) {}

  std::string Decimal(int minExponent, int maxExponent) {
    std::string digits = std::to_string(Uniform(1, 999999));
    const int exponent = Uniform(minExponent, maxExponent);
    return digits + "e" + std::to_string(exponent);
  }
  std::string Flux() { return Chance(10) ? Decimal(-40, 40) : Decimal(-3, 2); }
  std::string Angle() { return Chance(10) ? Decimal(-40, 20) : Decimal(-5, -3); }
  std::string Distance() { return Chance(10) ? Decimal(-30, 30) : Decimal(-6, -4); }

  int Uniform(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
  bool Chance(int oneIn) { return Uniform(1, oneIn) == 1; }
  // A decimal with three decimals between low and high (both positive).
  std::string Between(int low, int high) {
    return std::to_string(Uniform(low, high - 1)) + "." + std::to_string(Uniform(100, 999));
  }

 private:
  std::mt19937 random_;
};

// Values the formatter is handed: random singles over their whole range,
// twice a single (the diameter), and short binary fractions, which are the
// values that fall exactly on a rounding tie.
std::vector<long double> FormatterSample() {
  std::mt19937 random(kSeed);
  std::vector<long double> values;
  for (int i = 0; i < kSampleSize; ++i) {
    const auto bits = static_cast<std::uint32_t>(random());
    const float single = std::bit_cast<float>(bits);
    if (std::isnan(single)) continue;
    values.push_back(single);
    values.push_back(2.0L * single);
    const long double binaryFraction =
        std::ldexp(static_cast<long double>(random() % 100000), -static_cast<int>(random() % 14));
    values.push_back(random() % 2 ? binaryFraction : -binaryFraction);
  }
  return values;
}

TEST(ResultTexts, MatchTheExactDecimalExpansionRoundedByTheRule) {
  int checked = 0;
  for (const long double value : FormatterSample()) {
    for (const DisplayPattern pattern : {kPatternThreeDecimals, kPatternSide}) {
      for (const char separator : {'.', ','}) {
        const std::string text = FormatResultNumber(Extended(value), pattern, separator);
        const std::vector<std::string> accepted =
            check::AcceptedResultTexts(value, pattern, separator);
        ASSERT_NE(std::find(accepted.begin(), accepted.end(), text), accepted.end())
            << "value " << static_cast<double>(value) << " (exactly 0."
            << check::ExactDecimal(value).digits << "E" << check::ExactDecimal(value).exponent
            << ") written as \"" << text << "\", rule gives \"" << accepted[0] << "\"";
        ++checked;
      }
    }
  }
  EXPECT_GT(checked, kSampleSize);
}

TEST(ResultTexts, ExactModelAgreesWithWorkedExamples) {
  // The model itself, on texts worked out by hand.
  using check::AcceptedResultTexts;
  const struct {
    long double value;
    DisplayPattern pattern;
    std::vector<std::string> texts;
  } rows[] = {
      {0.0625L, kPatternThreeDecimals, {"0.063"}},
      {0.0625L, kPatternSide, {"0.0625"}},
      {-0.0005f, kPatternThreeDecimals, {"-0.001"}},
      {-0.00005f, kPatternThreeDecimals, {"0.000"}},
      {9.9995f, kPatternThreeDecimals, {"10.000"}},
      {1.0005f, kPatternSide, {"1.0005"}},
      {1e18f, kPatternSide, {"999999984306749440.00"}},
      {1e20f, kPatternThreeDecimals, {"1.00000002004088E20"}},
      {std::numeric_limits<float>::max(), kPatternSide, {"3.40282346638529E38"}},
      {0.0L, kPatternSide, {"0.00"}},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(AcceptedResultTexts(row.value, row.pattern, '.'), row.texts)
        << static_cast<double>(row.value);
  }
  EXPECT_EQ(check::ExactDecimal(0.1f).digits, "100000001490116119384765625");
  EXPECT_EQ(check::ExactDecimal(0.1f).exponent, 0);
}

// An entry text whose value the digit-by-digit conversion gets exactly, and
// the same number spelled plainly for strtold.
struct ExactEntry {
  std::string text;       // with blanks, signs and exponent marks as a user may type
  std::string canonical;  // for strtold under the C locale
};

ExactEntry RandomExactEntry(EntrySampler& s, char separator) {
  const int digitCount = s.Uniform(1, check::kExactEntryDigits);
  std::string digits;
  for (int i = 0; i < digitCount; ++i) digits += static_cast<char>('0' + s.Uniform(0, 9));
  const int fractionDigits = s.Uniform(0, digitCount);
  const int scale = s.Uniform(-check::kExactPowerOfTen, check::kExactPowerOfTen);
  const int exponent = scale + fractionDigits;
  const char* sign = s.Chance(3) ? "-" : (s.Chance(2) ? "+" : "");

  const std::string whole = digits.substr(0, digitCount - fractionDigits);
  const std::string fraction = digits.substr(digitCount - fractionDigits);
  ExactEntry e;
  e.text = std::string(s.Uniform(0, 2), ' ') + sign + whole;
  if (!fraction.empty() || s.Chance(4)) e.text += separator + fraction;
  if (exponent != 0 || s.Chance(4)) {
    e.text += s.Chance(2) ? 'e' : 'E';
    if (exponent >= 0 && s.Chance(2)) e.text += '+';
    e.text += std::to_string(exponent);
  }
  e.text += std::string(s.Uniform(0, 2), ' ');
  e.canonical = std::string(sign) + (whole.empty() ? "0" : whole) + "." + fraction + "e" +
                std::to_string(exponent);
  return e;
}

TEST(EntryTexts, MatchStrtoldWhereTheConversionIsExact) {
  EntrySampler s(kSeed);
  for (int i = 0; i < kSampleSize; ++i) {
    const char separator = s.Chance(2) ? '.' : ',';
    const ExactEntry e = RandomExactEntry(s, separator);
    // Where long double is wider than extended (ARM64's 128 bits), strtold's
    // value rounded once more to extended.
    const auto expected =
        static_cast<long double>(Extended(std::strtold(e.canonical.c_str(), nullptr)));
    const auto value = static_cast<long double>(ParseEntryNumber(e.text, separator));
    ASSERT_TRUE(value == expected && std::signbit(value) == std::signbit(expected))
        << '"' << e.text << "\" gives " << static_cast<double>(value) << ", strtold "
        << static_cast<double>(expected) << " (differ by " << static_cast<double>(value - expected)
        << ")";
  }
}

TEST(StoredQuantities, AgreeWithTheirFormulas) {
  EntrySampler s(kSeed);
  int completed = 0;
  for (int i = 0; i < kSampleSize; ++i) {
    const Outcome o = Calc(s.Flux(), s.Angle(), s.Distance());
    if (!o.failure.empty()) continue;
    ++completed;
    ASSERT_EQ(check::FormulaDisagreement(o.stored), "")
        << std::setprecision(9) << o.stored.flux << " lm, " << o.stored.angle << " degrees, "
        << o.stored.distance << " m: " << o;
  }
  EXPECT_GT(completed, kSampleSize / 2);
}

std::string Negated(const std::string& text) {
  if (text == "NAN") return text;
  if (text[0] == '-') return text.substr(1);
  if (text.find_first_not_of("0.") == std::string::npos) return text;  // zero has no sign
  return "-" + text;
}

TEST(Relations, NegatingTheAngleOrTheDistanceChangesOnlyTheDiametersSign) {
  EntrySampler s(kSeed);
  for (int i = 0; i < kSampleSize; ++i) {
    const std::string flux = s.Flux(), angle = s.Angle(), distance = s.Distance();
    Outcome expected = Calc(flux, angle, distance);
    if (!expected.texts.empty()) expected.texts[0] = Negated(expected.texts[0]);
    ASSERT_EQ(Calc(flux, "-" + angle, distance), expected) << flux << ' ' << angle << ' ' << distance;
    ASSERT_EQ(Calc(flux, angle, "-" + distance), expected) << flux << ' ' << angle << ' ' << distance;
  }
}

// Spellings of one decimal number that the conversion turns into the same
// value: blanks, a plus sign, an exponent of zero, a trailing zero balanced by
// the exponent ("50", " +5e1 ", "500e-1").
std::vector<std::string> Spellings(const std::string& digits, int exponent) {
  const std::string e = std::to_string(exponent);
  const std::string shifted = std::to_string(exponent - 1);
  const std::string raised = std::to_string(exponent + 1);
  std::vector<std::string> spellings = {digits + "e" + e, " +" + digits + "E" + e + " ",
                                        digits + "0e" + shifted, "0" + digits + "e" + e};
  if (digits.size() > 1) spellings.push_back(digits.substr(0, digits.size() - 1) + "." + digits.back() + "e" + raised);
  if (exponent < 0 && -exponent < static_cast<int>(digits.size())) {
    const std::size_t point = digits.size() + exponent;
    spellings.push_back(digits.substr(0, point) + "." + digits.substr(point));
  }
  return spellings;
}

TEST(Relations, SpellingsOfOneNumberGiveTheSameResults) {
  EntrySampler s(kSeed);
  for (int i = 0; i < kSampleSize / 4; ++i) {
    std::vector<std::string> entries[3];
    for (auto& spellings : entries) {
      spellings = Spellings(std::to_string(s.Uniform(1, 99999999)), s.Uniform(-12, 4));
    }
    const Outcome first = Calc(entries[0][0], entries[1][0], entries[2][0]);
    for (int field = 0; field < 3; ++field) {
      for (const std::string& spelling : entries[field]) {
        std::string texts[3] = {entries[0][0], entries[1][0], entries[2][0]};
        texts[field] = spelling;
        ASSERT_EQ(Calc(texts[0], texts[1], texts[2]), first)
            << '"' << texts[0] << "\" \"" << texts[1] << "\" \"" << texts[2] << '"';
      }
    }
  }
}

std::string WithSeparator(std::string text, char from, char to) {
  std::replace(text.begin(), text.end(), from, to);
  return text;
}

TEST(Relations, CommaAndPointGiveTheSameTextsApartFromTheSeparator) {
  EntrySampler s(kSeed);
  for (int i = 0; i < kSampleSize; ++i) {
    std::string entries[3] = {s.Flux(), s.Angle(), s.Distance()};
    for (std::string& entry : entries) {
      if (s.Chance(3)) {  // written with a decimal point, or not a number at all
        const std::size_t e = entry.find('e');
        entry = s.Chance(8) ? "1 5" : entry.substr(0, e / 2) + "." + entry.substr(e / 2);
      }
    }
    Outcome point = Calc(entries[0], entries[1], entries[2], '.');
    Outcome comma = Calc(WithSeparator(entries[0], '.', ','), WithSeparator(entries[1], '.', ','),
                        WithSeparator(entries[2], '.', ','), ',');
    for (std::string& text : comma.texts) text = WithSeparator(text, ',', '.');
    comma.failure = WithSeparator(comma.failure, ',', '.');
    ASSERT_EQ(comma, point) << entries[0] << ' ' << entries[1] << ' ' << entries[2];
  }
}

// Each kind of failure stops the calculation at its own step, so the number
// of results handed over before it is fixed by the kind and the step.
TEST(Relations, ResultsHandedOverBeforeEachKindOfFailure) {
  EntrySampler s(kSeed);
  auto decimal = [&](int lowExponent, int highExponent) {
    return s.Decimal(lowExponent, highExponent);
  };
  using Entries = std::array<std::string, 3>;
  auto flux = [&] { return decimal(-3, 2); };
  auto wideBeam = [&] { return s.Between(10, 170); };
  auto distance = [&] { return decimal(-6, -4); };
  const struct {
    const char* what;
    std::function<Entries()> entries;
    std::string failure;  // class, and the message unless it quotes the entry
    std::size_t handedOver;
  } kinds[] = {
      {"a text that is not a number",
       [&] { return Entries{flux(), s.Chance(2) ? "1 5" : "x", distance()}; }, "EConvertError: ", 0},
      {"an entry too large for a single", [&] { return Entries{decimal(39, 45), "x", "y"}; },
       "EOverflow: Floating point overflow", 0},
      {"a radius or area too large", [&] { return Entries{flux(), wideBeam(), decimal(21, 32)}; },
       "EOverflow: Floating point overflow", 0},
      {"a zero solid angle", [&] { return Entries{flux(), decimal(-60, -14), distance()}; },
       "EZeroDivide: Floating point division by zero", 2},
      {"zero flux over a zero solid angle", [&] { return Entries{"-0", decimal(-60, -14), distance()}; },
       "EInvalidOp: Invalid floating point operation", 2},
      {"an intensity too large",
       [&] { return Entries{decimal(25, 32), std::to_string(s.Uniform(1, 99)) + "e-7", distance()}; },
       "EOverflow: Floating point overflow", 2},
      {"a zero distance", [&] { return Entries{flux(), wideBeam(), s.Chance(2) ? "0" : "-0e3"}; },
       "EZeroDivide: Floating point division by zero", 4},
      {"zero flux at a zero distance", [&] { return Entries{"0", wideBeam(), "0"}; },
       "EInvalidOp: Invalid floating point operation", 4},
      {"an illuminance too large", [&] { return Entries{decimal(0, 2), wideBeam(), decimal(-30, -26)}; },
       "EOverflow: Floating point overflow", 4},
  };
  for (const auto& kind : kinds) {
    for (int i = 0; i < kSampleSize / 20; ++i) {
      const auto entries = kind.entries();
      const Outcome o = Calc(entries[0], entries[1], entries[2]);
      ASSERT_EQ(o.failure.substr(0, kind.failure.size()), kind.failure)
          << kind.what << ": " << entries[0] << ' ' << entries[1] << ' ' << entries[2] << " -> " << o;
      ASSERT_EQ(o.texts.size(), kind.handedOver)
          << kind.what << ": " << entries[0] << ' ' << entries[1] << ' ' << entries[2] << " -> " << o;
    }
  }
}

}  // namespace
}  // namespace conolux
