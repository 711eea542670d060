// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/feet.h"

#include <gtest/gtest.h>

#include <string>

namespace conolux {
namespace {

struct FeetCase {
  std::string feet;
  char separator;
  std::string metres;
};

void PrintTo(const FeetCase& c, std::ostream* os) { *os << '"' << c.feet << '"'; }

class FeetToMetresTextTable : public ::testing::TestWithParam<FeetCase> {};

TEST_P(FeetToMetresTextTable, ExactDecimalProduct) {
  EXPECT_EQ(FeetToMetresText(GetParam().feet, GetParam().separator), GetParam().metres);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FeetToMetresTextTable,
    ::testing::Values(
        // Whole feet and a couple of decimals: taken as exact.
        FeetCase{"10", '.', "3.0480"}, FeetCase{"13.12", '.', "3.998976"},
        FeetCase{"3280.84", '.', "1000.000032"}, FeetCase{"0", '.', "0.0000"},
        FeetCase{".5", '.', "0.15240"},
        // Blanks, sign and exponent stay as typed; the separator is the caller's.
        FeetCase{" -10 ", '.', " -3.0480 "}, FeetCase{"+2", '.', "+0.6096"},
        FeetCase{"1,5e2", ',', "0,45720e2"}, FeetCase{"1.5e2", '.', "0.45720e2"},
        // Three decimals or more: a converted metre figure within half a typed
        // step is given back, rounding up across carries as well as down.
        FeetCase{"13.1234", '.', "4.00000000"}, FeetCase{"3.281", '.', "1.0000000"},
        FeetCase{"3280.840", '.', "1000.0000000"},
        FeetCase{"32.8084", '.', "10.00000000"}, FeetCase{"0.328", '.', "0.1000000"},
        FeetCase{"1.001", '.', "0.3050000"},
        // No metre figure close enough: the exact product.
        FeetCase{"1.0025", '.', "0.30556200"},
        // Not numbers: unchanged, for the calculation to report as typed.
        FeetCase{"abc", '.', "abc"}, FeetCase{"1.5", ',', "1.5"}, FeetCase{"", '.', ""}));

TEST(FeetConversionTest, ExactFactors) {
  EXPECT_EQ(MetresToFeet(381), 1250);
  EXPECT_EQ(SquareMetresToSquareFeet(9290304), 100000000);
  EXPECT_EQ(LuxToFootCandles(107639), 10000);
  // 4 m is 13.12335958005249... ft: the division rounded once, to extended.
  EXPECT_EQ(MetresToFeet(4), Extended(40000) / Extended(3048));
}

}  // namespace
}  // namespace conolux
