// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/entry_number.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "calc/exception.h"

namespace conolux {
namespace {

// nullopt where the text must be rejected.
struct ParseCase {
  std::string text;
  std::optional<Extended> point;  // under the separator '.'
  std::optional<Extended> comma;  // under the separator ','
};

void PrintTo(const ParseCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class ParseEntryNumberTable : public ::testing::TestWithParam<ParseCase> {};

// The digits are gathered and scaled in extended precision, each step
// rounded, so a long or scaled entry may land a few units in the last place
// from the correctly rounded value; short integers and halves are exact.
void ExpectCloseExtended(Extended value, Extended expected) {
  const Extended kFewUnitsInTheLastPlace(0x1p-60);
  EXPECT_LE(Abs(value - expected), Abs(expected) * kFewUnitsInTheLastPlace)
      << static_cast<double>(value) << " vs " << static_cast<double>(expected);
}

void ExpectParse(const std::string& text, char separator, std::optional<Extended> expected) {
  SCOPED_TRACE(std::string("separator '") + separator + "'");
  if (expected) {
    const Extended value = ParseEntryNumber(text, separator);
    ExpectCloseExtended(value, *expected);
    EXPECT_EQ(SignBit(value), SignBit(*expected));
  } else {
    try {
      ParseEntryNumber(text, separator);
      ADD_FAILURE() << "accepted";
    } catch (const EConvertError& e) {
      EXPECT_EQ(e.Message(), "'" + text + "' is not a valid floating point value");
    }
  }
}

TEST_P(ParseEntryNumberTable, ValueOrRejection) {
  ExpectParse(GetParam().text, '.', GetParam().point);
  ExpectParse(GetParam().text, ',', GetParam().comma);
}

constexpr auto kInvalid = std::nullopt;

INSTANTIATE_TEST_SUITE_P(
    Syntax, ParseEntryNumberTable,
    ::testing::Values(
        ParseCase{"50", 50.0, 50.0}, ParseCase{" 50 ", 50.0, 50.0},
        ParseCase{"+50", 50.0, 50.0}, ParseCase{"-50", -50.0, -50.0},
        ParseCase{"5e1", 50.0, 50.0}, ParseCase{"5E+1", 50.0, 50.0},
        ParseCase{"500e-1", 50.0, 50.0}, ParseCase{"1.5", 1.5, kInvalid},
        ParseCase{"1,5", kInvalid, 1.5}, ParseCase{".5", 0.5, kInvalid},
        ParseCase{"5.", 5.0, kInvalid}, ParseCase{".", 0.0, kInvalid},
        ParseCase{"-.", -0.0, kInvalid}, ParseCase{"-0", -0.0, -0.0},
        ParseCase{"0.1", Extended(0.1L), kInvalid}, ParseCase{"5e", 5.0, 5.0},
        ParseCase{"5e+", 5.0, 5.0}, ParseCase{"", kInvalid, kInvalid},
        ParseCase{"   ", kInvalid, kInvalid}, ParseCase{"-", kInvalid, kInvalid},
        ParseCase{"e5", kInvalid, kInvalid}, ParseCase{"1 000", kInvalid, kInvalid},
        ParseCase{"1,000", kInvalid, 1.0}, ParseCase{"0x10", kInvalid, kInvalid},
        ParseCase{"INF", kInvalid, kInvalid}, ParseCase{"NAN", kInvalid, kInvalid},
        ParseCase{"\t5", kInvalid, kInvalid}, ParseCase{"5\t", kInvalid, kInvalid},
        ParseCase{"\xC2\xA0" "5", kInvalid, kInvalid},  // non-breaking space
        ParseCase{"+-5", kInvalid, kInvalid}, ParseCase{"5e1.5", kInvalid, kInvalid},
        ParseCase{"1.2.3", kInvalid, kInvalid}, ParseCase{"5 e1", kInvalid, kInvalid},
        ParseCase{"1e4999", kInvalid, kInvalid}, ParseCase{"1e5000", kInvalid, kInvalid},
        ParseCase{"1e0499", Extended(1e499L), Extended(1e499L)}, ParseCase{"0e4999", 0.0, 0.0},
        ParseCase{"123456789012345678901234567890", Extended(123456789012345678901234567890.0L),
                  Extended(123456789012345678901234567890.0L)}));

TEST(ParseEntryNumber, ValuesBeyondSinglePrecisionStillParse) {
  // The calculator decides what is too large for it; the conversion only
  // refuses what leaves the extended range.
  ExpectCloseExtended(ParseEntryNumber("1e500", '.'), Extended(1e500L));
  EXPECT_GT(ParseEntryNumber("1e-50", '.'), Extended(0));
  EXPECT_EQ(static_cast<float>(ParseEntryNumber("1e-50", '.')), 0.0f);
  EXPECT_EQ(static_cast<float>(ParseEntryNumber("0.1", '.')), 0.1f);
  ExpectCloseExtended(ParseEntryNumber("1.18e4932", '.'), Extended(1.18e4932L));
}

TEST(ParseEntryNumber, UnderflowGivesZeroNotAnError) {
  const std::string tiny = "0." + std::string(6000, '0') + "1";
  EXPECT_EQ(ParseEntryNumber(tiny, '.'), Extended(0));
  ExpectCloseExtended(ParseEntryNumber("1e-499", '.'), Extended(1e-499L));
}

TEST(ParseEntryNumber, ExponentTakesDigitsUntilItReachesFiveHundred) {
  EXPECT_EQ(ParseEntryNumber("1e-4999", '.'), Extended(0));  // 4999 is taken whole
  EXPECT_THROW(ParseEntryNumber("1e-5000", '.'), EConvertError);  // the last 0 is left over
  EXPECT_EQ(ParseEntryNumber("5e0000000000000001", '.'), 50.0);
}

TEST(ParseEntryNumber, HugeMantissaIsOutOfRange) {
  EXPECT_THROW(ParseEntryNumber(std::string(6000, '9'), '.'), EConvertError);
  EXPECT_NEAR(static_cast<double>(ParseEntryNumber(std::string(4000, '9') + "e-4000", '.')), 1.0, 1e-15);
}

TEST(ParseEntryNumber, MessageQuotesTheWholeTextAsTyped) {
  try {
    ParseEntryNumber("  12 kg ", '.');
    FAIL();
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message(), "'  12 kg ' is not a valid floating point value");
  }
}

}  // namespace
}  // namespace conolux
