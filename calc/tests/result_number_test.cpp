// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/result_number.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "calc/fp_environment.h"

namespace conolux {
namespace {

// Texts under the separator '.'; the ',' texts are the same with ',' in place.
struct FormatCase {
  Extended value;
  std::string threeDecimals;  // "###0.000"
  std::string side;           // "###0.00##"
};

void PrintTo(const FormatCase& c, std::ostream* os) {
  *os << static_cast<double>(c.value) << " -> " << c.threeDecimals;
}

std::string WithComma(std::string text) {
  for (char& c : text) {
    if (c == '.') c = ',';
  }
  return text;
}

class FormatResultNumberTable : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatResultNumberTable, BothPatternsBothSeparators) {
  const FormatCase& c = GetParam();
  EXPECT_EQ(FormatResultNumber(c.value, kPatternThreeDecimals, '.'), c.threeDecimals);
  EXPECT_EQ(FormatResultNumber(c.value, kPatternSide, '.'), c.side);
  EXPECT_EQ(FormatResultNumber(c.value, kPatternThreeDecimals, ','), WithComma(c.threeDecimals));
  EXPECT_EQ(FormatResultNumber(c.value, kPatternSide, ','), WithComma(c.side));
}

const Extended kInf = std::numeric_limits<Extended>::infinity();

INSTANTIATE_TEST_SUITE_P(
    Values, FormatResultNumberTable,
    ::testing::Values(
        FormatCase{0.0, "0.000", "0.00"}, FormatCase{-0.0, "0.000", "0.00"},
        FormatCase{0.5f, "0.500", "0.50"}, FormatCase{0.0625f, "0.063", "0.0625"},
        FormatCase{2.5f, "2.500", "2.50"},
        FormatCase{2.4412190914154053, "2.441", "2.4412"},
        FormatCase{3.0699803829193115, "3.070", "3.07"},
        FormatCase{1.0005f, "1.000", "1.0005"}, FormatCase{9.9995f, "10.000", "9.9995"},
        FormatCase{-0.0004f, "0.000", "-0.0004"}, FormatCase{-0.0005f, "-0.001", "-0.0005"},
        FormatCase{-0.00005f, "0.000", "0.00"}, FormatCase{0.00006f, "0.000", "0.0001"},
        FormatCase{123456.789f, "123456.789", "123456.7891"},
        FormatCase{-183018656.0f, "-183018656.000", "-183018656.00"},
        FormatCase{1e17f, "99999998430674944.000", "99999998430674944.00"},
        FormatCase{1e18f, "999999984306749440.000", "999999984306749440.00"},
        FormatCase{1000000053026226176.0f, "1.00000005302623E18", "1.00000005302623E18"},
        FormatCase{1e20f, "1.00000002004088E20", "1.00000002004088E20"},
        FormatCase{std::numeric_limits<float>::max(), "3.40282346638529E38",
                   "3.40282346638529E38"},
        FormatCase{kInf, "INF", "INF"}, FormatCase{-kInf, "-INF", "-INF"},
        FormatCase{std::numeric_limits<Extended>::quiet_NaN(), "NAN", "NAN"},
        FormatCase{-std::numeric_limits<Extended>::quiet_NaN(), "NAN", "NAN"},
        // Exact ties round away from zero; carries run through the integer part.
        FormatCase{2.4375f, "2.438", "2.4375"}, FormatCase{999.9995f, "1000.000", "999.9995"},
        FormatCase{0.0006f, "0.001", "0.0006"}, FormatCase{-1e-30f, "0.000", "0.00"},
        FormatCase{-1e20f, "-1.00000002004088E20", "-1.00000002004088E20"},
        FormatCase{1e19, "1E19", "1E19"},
        FormatCase{std::numeric_limits<float>::denorm_min(), "0.000", "0.00"},
        FormatCase{Extended(5e-4940L), "0.000", "0.00"},  // below the extended normal range
        FormatCase{Extended(1e4000L), "1E4000", "1E4000"}));

TEST(FormatResultNumber, EighteenDigitIntegersStayInFixedForm) {
  EXPECT_EQ(FormatResultNumber(Extended(999999999999999999.0L), kPatternThreeDecimals, '.'),
            "999999999999999999.000");
  // Rounded to 18 digits this reaches 10^18, which switches to the exponent form.
  EXPECT_EQ(FormatResultNumber(Extended(999999999999999999.6L), kPatternThreeDecimals, '.'),
            "1E18");
}

TEST(FormatResultNumber, ExtremeExtendedValues) {
  EXPECT_EQ(FormatResultNumber(std::numeric_limits<Extended>::max(), kPatternSide, '.'),
            "1.18973149535723E4932");
  EXPECT_EQ(FormatResultNumber(std::numeric_limits<Extended>::min(), kPatternSide, '.'),
            "0.00");
}

// Most singles take a quicker way to their text than scaling to 18 digits;
// the two must agree byte for byte. scripts/format-sweep.sh compares them on
// every single; here a seeded sample of the kinds that matter: singles over
// their whole range and twice each (the diameter), and short binary
// fractions on and beside the ties of both patterns, with integer parts up to
// the largest singles that still have fraction bits, and carries (x.9999...).
TEST(FormatResultNumber, QuickTextsEqualScaledTexts) {
  std::mt19937 random(20261213);
  std::vector<Extended> values;
  for (int i = 0; i < 300000; ++i) {
    const float single = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
    values.push_back(single);
    values.push_back(Extended(single) * 2);
    const float fraction = std::ldexp(static_cast<float>(random() % 32), -5);  // k/32
    const float whole = static_cast<float>(random() >> (8 + random() % 24));
    for (const float near : {whole + fraction, whole + 1.0f - std::ldexp(1.0f, -14)}) {
      const float below = std::nextafter(near, 0.0f);
      const float above = std::nextafter(near, std::numeric_limits<float>::infinity());
      for (const float v : {near, below, above, -near}) values.push_back(v);
    }
  }
  int compared = 0;
  DefaultFloatEnvironment environment;
  for (const Extended value : values) {
    for (const DisplayPattern pattern : {kPatternThreeDecimals, kPatternSide}) {
      for (const char separator : {'.', ','}) {
        char quick[detail::kMaxResultTextBytes], scaled[detail::kMaxResultTextBytes];
        const std::string quickText(
            quick, detail::FormatResultNumberInDefaultEnvironment(value, pattern, separator, quick));
        const std::string scaledText(
            scaled, detail::FormatResultNumberByScaling(value, pattern, separator, scaled));
        ASSERT_EQ(quickText, scaledText)
            << "value " << static_cast<double>(value) << ", " << pattern.maxDecimals << " decimals";
        ++compared;
      }
    }
  }
  EXPECT_EQ(compared, static_cast<int>(values.size()) * 4);
}

}  // namespace
}  // namespace conolux
