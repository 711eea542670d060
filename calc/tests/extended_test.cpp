// SPDX-License-Identifier: GPL-3.0-or-later
// The extended type, whichever way this build does it: the x87 processor or
// the portable software type. The expectations are the x87 results, worked
// out by hand or with 300-bit arithmetic, so the same file checks both and a
// pass on both means the two give the same bits.
#include "calc/extended.h"

#include <gtest/gtest.h>
#include <mpfr.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "calc/power_of_ten.h"

namespace conolux {
namespace {

// The value as its 64-bit significand and its exponent, |v| = 0.s × 2^e with
// the leading bit of s set; found by exact scaling by powers of two.
struct Bits {
  std::uint64_t significand;
  int exponent;
  bool negative;
  bool operator==(const Bits&) const = default;
};

void PrintTo(const Bits& b, std::ostream* os) {
  *os << (b.negative ? "-" : "") << "0x" << std::hex << b.significand << std::dec << " p"
      << b.exponent;
}

Extended TimesPowerOfTwo(Extended v, int k) {
  while (k != 0) {
    const int step = k > 1000 ? 1000 : k < -1000 ? -1000 : k;
    v = v * Extended(std::ldexp(1.0, step));
    k -= step;
  }
  return v;
}

Bits Decompose(const Extended& v) {
  const int e = BinaryExponent(v);
  return {static_cast<std::uint64_t>(TimesPowerOfTwo(Abs(v), 64 - e)), e, SignBit(v)};
}

Extended Two(int k) { return TimesPowerOfTwo(Extended(1), k); }

const Extended kMinNormal = std::numeric_limits<Extended>::min();
const Extended kDenormMin = std::numeric_limits<Extended>::denorm_min();
const Extended kMax = std::numeric_limits<Extended>::max();
const Extended kInf = std::numeric_limits<Extended>::infinity();
constexpr std::uint64_t kLeading = std::uint64_t{1} << 63;

// The value as the program holds it at run time: a constant argument lets the
// compiler work a function out while compiling, with its own arithmetic, and
// the test would check that instead of the function the program calls.
// The bytes go through a volatile buffer, so this works for the software
// Extended class too, which cannot be copied from a volatile object.
template <class T>
T AtRunTime(T value) {
  static_assert(std::is_trivially_copyable_v<T>);
  volatile unsigned char bytes[sizeof(T)];
  const auto* from = reinterpret_cast<const unsigned char*>(&value);
  for (std::size_t i = 0; i < sizeof(T); ++i) bytes[i] = from[i];
  T copy;
  auto* to = reinterpret_cast<unsigned char*>(&copy);
  for (std::size_t i = 0; i < sizeof(T); ++i) to[i] = bytes[i];
  return copy;
}

struct OperationCase {
  std::string name;
  std::function<Extended()> operation;
  Bits expected;
};

void PrintTo(const OperationCase& c, std::ostream* os) { *os << c.name; }

class RoundedOperations : public ::testing::TestWithParam<OperationCase> {};

TEST_P(RoundedOperations, GiveTheX87Bits) {
  EXPECT_EQ(Decompose(GetParam().operation()), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Arithmetic, RoundedOperations,
                         ::testing::Values(
                             // Ties go to the even significand, whichever side that is.
                             OperationCase{"OneAndHalfAnUnitGoesDown",
                                           [] { return Extended(1) + Two(-64); },
                                           {kLeading, 1, false}},
                             OperationCase{"OneAndOneAndAHalfUnitsGoesUp",
                                           [] { return Extended(1) + Extended(0x3p-64); },
                                           {kLeading | 2, 1, false}},
                             OperationCase{"SubtractionBorrowsIntoTheNextBinade",
                                           [] { return Extended(1) - Two(-65) * Extended(3); },
                                           {~std::uint64_t{0} - 1, 0, false}},
                             OperationCase{
                                 "ProductBelowHalfAnUnitIsTruncated",
                                 [] { return Extended(1 + 0x1p-32) * Extended(1 + 0x1p-33); },
                                 {kLeading | (kLeading >> 32) | (kLeading >> 33), 1, false}},
                             OperationCase{"OneThirdRoundsUp",
                                           [] { return Extended(1) / Extended(3); },
                                           {0xaaaaaaaaaaaaaaab, -1, false}},
                             OperationCase{"MinusTwoThirds",
                                           [] { return Extended(-2) / Extended(3); },
                                           {0xaaaaaaaaaaaaaaab, 0, true}},
                             // A 53-bit double would lose these last bits.
                             OperationCase{"TenToTheTwentySevenIsExact",
                                           [] { return Extended(1e13) * Extended(1e14); },
                                           {0xcecb8f27f4200f3a, 90, false}}),
                         [](const auto& info) { return info.param.name; });

// Below 2^-16382 the precision shrinks one bit per binade, and the result is
// rounded once, from the exact value, to the bits that are left.
INSTANTIATE_TEST_SUITE_P(
    Subnormals, RoundedOperations,
    ::testing::Values(OperationCase{"HalfTheSmallestTiesToZero",
                                    [] { return kDenormMin * Extended(0.5); },
                                    {0, 0, false}},
                      OperationCase{"OneAndAHalfSmallestTiesToTwo",
                                    [] { return kDenormMin * Extended(1.5); },
                                    {kLeading, -16443, false}},
                      OperationCase{"HalvingTheSmallestNormalIsExact",
                                    [] { return kMinNormal * Extended(0.5); },
                                    {kLeading, -16382, false}},
                      // Exact: 2^-16383 (1 + 2^-61 + 2^-63 + 2^-124), a little over half a
                      // unit above 1 + 2^-61 at this exponent's 62 bits: it rounds up.
                      // Rounding to 64 bits first would make it a tie, and the tie would go
                      // down to the even 1 + 2^-61.
                      OperationCase{"NoDoubleRoundingIntoTheSubnormals",
                                    [] {
                                      return kMinNormal * (Extended(0.5) + Two(-62)) *
                                             (Extended(1) + Two(-63));
                                    },
                                    {kLeading | 6, -16382, false}},
                      OperationCase{"SmallestNormalMinusAUnitIsTheLargestSubnormal",
                                    [] { return kMinNormal - kDenormMin; },
                                    {~std::uint64_t{0} - 1, -16382, false}},
                      OperationCase{"SubnormalBackToNormal",
                                    [] { return kDenormMin * Extended(0x1p63); },
                                    {kLeading, -16381, false}}),
    [](const auto& info) { return info.param.name; });

// Correctly rounded to 64 bits; the expected bits come from 300-bit values.
INSTANTIATE_TEST_SUITE_P(
    Functions, RoundedOperations,
    ::testing::Values(
        OperationCase{"LogOfTwo", [] { return Log(AtRunTime(Extended(2))); },
                      {0xb17217f7d1cf79ac, 0, false}},
        OperationCase{"LogOfTen", [] { return Log(AtRunTime(Extended(10))); },
                      {0x935d8dddaaa8ac17, 2, false}},
        OperationCase{"ExpOfOne", [] { return Exp(AtRunTime(Extended(1))); },
                      {0xadf85458a2bb4a9b, 2, false}},
        OperationCase{"ExpOfMinusOne", [] { return Exp(AtRunTime(Extended(-1))); },
                      {0xbc5ab1b16779be35, -1, false}},
        OperationCase{"TanOfOne", [] { return Tan(AtRunTime(1.0)); },
                      {0xc75922e5f71d2dc5, 1, false}},
        OperationCase{"TanOfAHalf", [] { return Tan(AtRunTime(0.5)); },
                      {0x8bda7adf9a3a5219, 0, false}},
        OperationCase{"CosOfOne", [] { return Cos(AtRunTime(1.0)); },
                      {0x8a51407da8345c92, 0, false}},
        OperationCase{"CosOfAHalf", [] { return Cos(AtRunTime(0.5)); },
                      {0xe0a94032dbea7cee, 0, false}},
        // A huge angle needs its multiple of pi taken off with pi to far more
        // than 64 bits; the x87's own reduction gets these wrong.
        OperationCase{"TanOfAHugeArgument", [] { return Tan(AtRunTime(0x1p100)); },
                      {0xe437dfd4676618f8, 1, true}},
        OperationCase{"CosOfAHugeArgument", [] { return Cos(AtRunTime(0x1p100)); },
                      {0xfa759ffb371b6697, -1, false}},
        OperationCase{"TanBelowTwoToThe63", [] { return Tan(AtRunTime(1.2345678901234567e15)); },
                      {0xb061a5ed7d0d172c, -1, false}},
        OperationCase{"CosBelowTwoToThe63", [] { return Cos(AtRunTime(1.2345678901234567e15)); },
                      {0xf20a4fe126462f9b, 0, false}}),
    [](const auto& info) { return info.param.name; });

TEST(Extended, RangeEnds) {
  EXPECT_EQ(Decompose(kMax), (Bits{~std::uint64_t{0}, 16384, false}));
  EXPECT_EQ(Decompose(kMinNormal), (Bits{kLeading, -16381, false}));
  EXPECT_EQ(Decompose(kDenormMin), (Bits{kLeading, -16444, false}));
  EXPECT_EQ(BinaryExponent(kDenormMin), -16444);
  // Past the largest value: a tie above it goes to the even 2^16384, which
  // does not exist, so it is infinity; less than a tie stays.
  EXPECT_EQ(kMax + TimesPowerOfTwo(Extended(1), 16383 - 64), kInf);
  EXPECT_EQ(kMax + TimesPowerOfTwo(Extended(1), 16383 - 65), kMax);
  EXPECT_EQ(kMax * Extended(-2), -kInf);
  EXPECT_EQ(Exp(Extended(12000)), kInf);
  EXPECT_EQ(Exp(Extended(-12000)), Extended(0));
}

TEST(Extended, SignedZerosInfinitiesAndNaNs) {
  const Extended zero(0.0), minusZero(-0.0);
  EXPECT_FALSE(SignBit(Extended(5) - Extended(5)));
  EXPECT_TRUE(SignBit(minusZero + minusZero));
  EXPECT_TRUE(SignBit(minusZero * Extended(5)));
  EXPECT_TRUE(SignBit(-zero));
  EXPECT_EQ(zero, minusZero);
  EXPECT_TRUE(SignBit(Extended(1) / -kInf));
  EXPECT_EQ(Extended(1) / zero, kInf);
  EXPECT_EQ(Extended(1) / minusZero, -kInf);
  EXPECT_EQ(Log(zero), -kInf);

  const Extended nan = zero / zero;
  EXPECT_TRUE(IsNan(nan));
  EXPECT_TRUE(IsNan(kInf - kInf));
  EXPECT_TRUE(IsNan(kInf * zero));
  EXPECT_TRUE(IsNan(Log(Extended(-1))));
  EXPECT_TRUE(IsNan(std::numeric_limits<Extended>::quiet_NaN()));
  EXPECT_FALSE(nan == nan);
  EXPECT_TRUE(nan != nan);
  EXPECT_FALSE(nan < Extended(1) || nan > Extended(1) || nan <= nan || nan >= nan);
  EXPECT_FALSE(IsFinite(nan) || IsFinite(kInf) || IsInf(nan));
  EXPECT_TRUE(IsFinite(kMax) && IsInf(-kInf) && !IsNan(kInf));
}

// The bits are the x87 unit's memory image on both paths, and FromBits gives
// back the value they stand for: MPFR and the fuzz target rely on both.
TEST(Extended, BitsAreTheX87Image) {
  const struct {
    Extended value;
    ExtendedBits bits;
  } cases[] = {
      {Extended(1), {kLeading, 0x3FFF}},
      {Extended(-0.5), {kLeading, 0xBFFE}},
      {Extended(-0.0), {0, 0x8000}},
      {Extended(1) / Extended(3), {0xAAAAAAAAAAAAAAAB, 0x3FFD}},
      {kMax, {~std::uint64_t{0}, 0x7FFE}},
      {kMinNormal, {kLeading, 0x0001}},
      {kDenormMin, {1, 0x0000}},
      {kDenormMin * Extended(3), {3, 0x0000}},
      {-kInf, {kLeading, 0xFFFF}},
  };
  for (const auto& c : cases) {
    const ExtendedBits bits = ToBits(c.value);
    EXPECT_EQ(bits.significand, c.bits.significand) << std::hex << c.bits.significand;
    EXPECT_EQ(bits.signAndExponent, c.bits.signAndExponent) << std::hex << c.bits.significand;
    const Extended back = FromBits(c.bits);
    EXPECT_EQ(back, c.value);
    EXPECT_EQ(SignBit(back), SignBit(c.value));
  }
  EXPECT_TRUE(IsNan(FromBits({kLeading | kLeading >> 1, 0xFFFF})));
}

TEST(Extended, Ordering) {
  EXPECT_LT(Extended(-1), Extended(-0.5));
  EXPECT_LT(-kInf, -kMax);
  EXPECT_LT(Extended(0), kDenormMin);
  EXPECT_LE(Extended(-0.0), Extended(0.0));
  EXPECT_GT(Extended(1) + Two(-63), Extended(1));
  EXPECT_GE(Extended(2), Extended(2));
}

struct ToFloatCase {
  std::string name;
  std::function<Extended()> value;
  float expected;
};

void PrintTo(const ToFloatCase& c, std::ostream* os) { *os << c.name; }

class ToFloat : public ::testing::TestWithParam<ToFloatCase> {};

TEST_P(ToFloat, RoundsOnceToNearestEven) {
  const float f = static_cast<float>(GetParam().value());
  EXPECT_EQ(f, GetParam().expected);
  EXPECT_EQ(std::signbit(f), std::signbit(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ToFloat,
    ::testing::Values(
        ToFloatCase{"TieDown", [] { return Extended(1) + Two(-24); }, 1.0f},
        ToFloatCase{"TieUp", [] { return Extended(1) + Extended(0x3p-24); }, 1 + 0x1p-22f},
        // A double in between would first round this to the tie, then down.
        ToFloatCase{"JustAboveATie", [] { return Extended(1) + Two(-24) + Two(-60); },
                    1 + 0x1p-23f},
        ToFloatCase{"JustBelowATie", [] { return Extended(1) + Two(-24) - Two(-60); }, 1.0f},
        ToFloatCase{"HalfTheSmallestSubnormalIsZero", [] { return Extended(0x1p-150); }, 0.0f},
        ToFloatCase{"JustOverHalfTheSmallestSubnormal",
                    [] { return Extended(0x1p-150) + Two(-200); }, 0x1p-149f},
        ToFloatCase{"SubnormalTieToEven", [] { return Extended(0x3p-150); }, 0x1p-148f},
        ToFloatCase{"NegativeUnderflowKeepsItsSign", [] { return Extended(-0x1p-160); }, -0.0f},
        ToFloatCase{"BelowTheTieUnderTheLargestFloatStays",
                    [] { return Extended(0x1.ffffffp127) - Two(70); },
                    std::numeric_limits<float>::max()},
        ToFloatCase{"TieUnderTwoToThe128Overflows", [] { return Extended(0x1.ffffffp127); },
                    std::numeric_limits<float>::infinity()},
        ToFloatCase{"HugeExtendedOverflows", [] { return -kMax; },
                    -std::numeric_limits<float>::infinity()}),
    [](const auto& info) { return info.param.name; });

TEST(Extended, ToDoubleAndIntegers) {
  EXPECT_EQ(static_cast<double>(Extended(1) + Two(-53)), 1.0);
  EXPECT_EQ(static_cast<double>(Extended(1) + Two(-53) + Two(-63)), 1 + 0x1p-52);
  EXPECT_EQ(static_cast<double>(kDenormMin), 0.0);
  EXPECT_EQ(static_cast<double>(kMax), std::numeric_limits<double>::infinity());
  EXPECT_EQ(static_cast<int>(Extended(2.9)), 2);
  EXPECT_EQ(static_cast<int>(Extended(-2.9)), -2);
  EXPECT_EQ(static_cast<std::uint64_t>(Extended(1e18) - Extended(1)), 999999999999999999u);
  EXPECT_EQ(static_cast<std::uint64_t>(TimesPowerOfTwo(Extended(1), 64) - Extended(1)),
            ~std::uint64_t{0});
}

TEST(Extended, RintTiesToEvenAndFloor) {
  EXPECT_EQ(Rint(Extended(2.5)), Extended(2));
  EXPECT_EQ(Rint(Extended(3.5)), Extended(4));
  EXPECT_EQ(Rint(Extended(-2.5)), Extended(-2));
  EXPECT_EQ(Rint(Extended(2.5) + Two(-60)), Extended(3));
  EXPECT_EQ(Floor(Extended(-0.5)), Extended(-1));
  EXPECT_EQ(Floor(Extended(7.99)), Extended(7));
  EXPECT_EQ(Floor(Extended(-4)), Extended(-4));
}

TEST(Extended, PowersOfTenAreTheNearestValues) {
  // Exact up to 10^27; beyond, the nearest extended value (from 300 bits).
  EXPECT_EQ(Decompose(PowerOfTen(27)), (Bits{0xcecb8f27f4200f3a, 90, false}));
  EXPECT_EQ(Decompose(PowerOfTen(28)), (Bits{0x813f3978f8940984, 94, false}));
  EXPECT_EQ(Decompose(PowerOfTen(32)), (Bits{0x9dc5ada82b70b59e, 107, false}));
  EXPECT_EQ(Decompose(PowerOfTen(4096)), (Bits{0xc46052028a20979b, 13607, false}));
  EXPECT_EQ(PowerOfTen(4933), kInf);
}

// 10^n rounded to 64 bits by MPFR, the reference, as {significand,
// unbiased exponent of its leading bit}.
std::pair<std::uint64_t, int> MpfrPowerOfTen(int n) {
  mpfr_t power, high;
  mpfr_inits2(64, power, high, static_cast<mpfr_ptr>(nullptr));
  mpfr_ui_pow_ui(power, 10, static_cast<unsigned long>(n), MPFR_RNDN);
  const int exponent = static_cast<int>(mpfr_get_exp(power)) - 1;
  mpfr_mul_2si(power, power, 63 - exponent, MPFR_RNDN);  // exact: now in [2^63, 2^64)
  mpfr_div_2ui(high, power, 32, MPFR_RNDN);
  mpfr_floor(high, high);
  const std::uint64_t top = mpfr_get_ui(high, MPFR_RNDN) & 0xFFFFFFFFu;
  mpfr_mul_2ui(high, high, 32, MPFR_RNDN);
  mpfr_sub(power, power, high, MPFR_RNDN);
  const std::uint64_t bottom = mpfr_get_ui(power, MPFR_RNDN) & 0xFFFFFFFFu;
  mpfr_clears(power, high, static_cast<mpfr_ptr>(nullptr));
  return {top << 32 | bottom, exponent};
}

TEST(Extended, PowersOfTenInIntegersAreMpfrs) {
  // Every power the tables hold, and every one up to 10^400 (ties and
  // carries into the next power of two would show among them), against
  // MPFR; those of the tables against PowerOfTen too, which on the x87
  // path holds the compiler's own rounding of the literals.
  std::vector<int> powers;
  for (int n = 0; n <= 400; ++n) powers.push_back(n);
  for (int n = 512; n <= 4096; n *= 2) powers.push_back(n);
  powers.push_back(4932);
  for (const int n : powers) {
    const auto [significand, exponent] = MpfrPowerOfTen(n);
    const ExtendedBits bits = detail::NearestPowerOfTenBits(n);
    EXPECT_EQ(bits.significand, significand) << "10^" << n;
    EXPECT_EQ(bits.signAndExponent, 0x3FFF + exponent) << "10^" << n;
    if (n < 32 || (n % 32 == 0 && n <= 4096 && (n & (n - 1)) == 0)) {
      EXPECT_EQ(ToBits(PowerOfTen(n)).significand, significand) << "10^" << n;
      EXPECT_EQ(ToBits(PowerOfTen(n)).signAndExponent, 0x3FFF + exponent) << "10^" << n;
    }
  }
}

}  // namespace
}  // namespace conolux
