// SPDX-License-Identifier: GPL-3.0-or-later
// How the approximations get their bounds.
//
// The argument x is a double, |x| = m · 2^e with a 53-bit integer m. The
// fixed-point numbers are unsigned 128-bit integers; a product of two is cut
// to 128 bits, less than 2 units of its last place below the exact one.
//
// Reduction. Below 0.78, r = |x| exactly and k = 0. Above, |x| · 2/pi is
// taken with 2/pi cut after 256 bits: m times those bits is computed
// exactly, so the only error is the cut, below m · 2^(e-256) <= 2^-203
// quarter turns for |x| < 2^53. Of the product's fraction 128 bits are kept
// (error below 2^-128) and the nearest quarter turn k is taken off, leaving
// f with |f| <= 1/2. Then |r| = |f| · pi/2, with pi/2 rounded to 127
// fraction bits (error 2^-128) and the product cut to 127 bits (error
// 2^-126): in all, with d the error of r,
//   d < (2^-128 · pi/2 + 2^-128 / 2 + 2^-126)(1 + 2^-70) < 2^-125.
//
// Table. r = a + b with a = j/64 the nearest such, |b| <= 1/128; sin a and
// cos a come from a table with 127 fraction bits, each within 2^-128.
//
// Series. z = b² is kept with 128 fraction bits (error below 2^-127.7, r's
// own error included: 2|b| d < 2^-131), and
//   C(z) = sum (-1)^n z^n / (2n)!    = cos b,
//   S(z) = sum (-1)^n z^n / (2n+1)!  = sin b / b,
// are summed for n = 0 .. 6 by Horner's rule with 126 fraction bits. The
// coefficient of n = 0 is exact, the others rounded (1/2 unit of 2^-126),
// and every product is cut (2 units); a step's error is carried on
// multiplied by z <= 2^-14, so each sum is within 2.01 units. The series
// alternate with shrinking terms, so the terms left off weigh less than the
// first of them: z^7 / 14! < 2^-134 and z^7 / 15! < 2^-138. z's error moves
// C by at most 1/2 of it and S by 1/6. So
//   |C - cos b| < 2^-124.9,   |S - sin b / b| < 2^-124.9,
// and sin b = b · S, cut once more, is within 2^-123.4 + d / |b| of itself,
// relative.
//
// Assembly. For j = 0, r = b: cos r = C and sin r = b · S as they are, with
// relative errors below 2^-124 and 2^-123 + d / |r|. For j > 0, |r| >= 2^-7,
// and cos r = cos a cos b -+ sin a sin |b|, sin r = sin a cos b +- cos a
// sin |b| are taken with 126 fraction bits from cos b and sin b with 127
// (within 2^-124.9 and 2^-126.8 + d), the table (2^-128) and four cut
// products (2^-125 each). Both are within 2^-123.1 + 1.01 d; as cos r >= 0.70,
// that is 2^-122 + 2d relative for the cosine, and for the sine the same
// bound divided by the sine's own size (read from its leading bit).
// tan is a quotient of the two, taken as t0 + t1, t0 the extended quotient
// of the leading 64 bits and t1 the correction from the remainder, which
// Dekker's exact product and Sterbenz's lemma leave within 2^-60.8 of the
// exact one (in units where the numerator is about 2^64): that adds a
// relative error below 2^-121 to the sum of the two relative errors.
// Every bound below is doubled for margin before it is used.
// calc/tests/tan_cos_approximation_test.cpp measures the approximations against MPFR
// at 256 bits, on the hardest arguments it can build, and checks that the
// bounds hold.
#include "tan_cos_approximation.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "wide_integer.h"

namespace conolux::detail {
namespace {

using U128 = unsigned __int128;

constexpr U128 Make128(std::uint64_t high, std::uint64_t low) {
  return (static_cast<U128>(high) << 64) | low;
}

// a · b / 2^128 cut to an integer, less than 2 below it: the product of
// the two low words, which could carry at most 1, is left out.
inline U128 MulHigh(U128 a, U128 b) {
  const auto a1 = static_cast<std::uint64_t>(a >> 64), a0 = static_cast<std::uint64_t>(a);
  const auto b1 = static_cast<std::uint64_t>(b >> 64), b0 = static_cast<std::uint64_t>(b);
  const U128 cross1 = MultiplyWide(a0, b1);
  const U128 cross2 = MultiplyWide(a1, b0);
  const U128 middle = static_cast<U128>(static_cast<std::uint64_t>(cross1)) +
                      static_cast<std::uint64_t>(cross2);
  return MultiplyWide(a1, b1) + (cross1 >> 64) + (cross2 >> 64) + (middle >> 64);
}

inline int LeadingZeros(U128 v) {
  const auto high = static_cast<std::uint64_t>(v >> 64);
  return high != 0 ? __builtin_clzll(high) : 64 + __builtin_clzll(static_cast<std::uint64_t>(v));
}

// 2^n, exactly, for |n| < 1000: built as a double, whose bits need one
// store where an extended number's would need two.
inline Extended TwoToThe(int n) {
  const std::uint64_t bits = static_cast<std::uint64_t>(n + 1023) << 52;
  double v;
  std::memcpy(&v, &bits, sizeof v);
  return v;
}

// The bits of 2/pi after the point, the first 256 of them (2/pi cut, not
// rounded), most significant word first.
constexpr std::uint64_t kTwoOverPi[4] = {0xa2f9836e4e441529, 0xfc2757d1f534ddc0,
                                         0xdb6295993c439041, 0xfe5163abdebbc561};
// pi/2 with 127 fraction bits, rounded to nearest.
constexpr U128 kHalfPi = Make128(0xc90fdaa22168c234, 0xc4c6628b80dc1cd1);

// cos(j/64) and sin(j/64) for j = 0 .. 50, with 127 fraction bits, rounded
// to nearest (j/64 reaches past pi/4).
struct CosSin {
  U128 cos, sin;
};
constexpr CosSin kTable[] = {
    {Make128(0x8000000000000000, 0x0000000000000000), Make128(0x0000000000000000, 0x0000000000000000)},
    {Make128(0x7ffc000555527d28, 0xa28a03a5ef356723), Make128(0x01fffaaaaeeeed4e, 0xd549c6560f889ee5)},
    {Make128(0x7ff00055549f4ac4, 0xabb6d2764a4a37dd), Make128(0x03ffd555dddd0dd1, 0x95fc826eda8f232b)},
    {Make128(0x7fdc01aff7e67b3a, 0x6254fcdb950a0c1b), Make128(0x05ff70040cbeea2a, 0x66420b916686623b)},
    {Make128(0x7fc0055527d34d32, 0x8387b99426f10adc), Make128(0x07feaabbbb53b6ad, 0x2e92cd97b496a565)},
    {Make128(0x7f9c0d04a7bdbb8d, 0x02f320da41a5f031), Make128(0x09fd658968baad4d, 0xbcdd5acd72e93c65)},
    {Make128(0x7f701afdf9ae6d31, 0x902b535f8db59470), Make128(0x0bfb808192a8720d, 0x7e168c00280d0804)},
    {Make128(0x7f3c32003a66c47a, 0x8f5e1b461ab08d95), Make128(0x0df8dbc2b41c8ebd, 0x23083bd4998f94ac)},
    {Make128(0x7f005549f56f4db6, 0x8f35094efb78c673), Make128(0x0ff5577743771ae5, 0x034d43390fc4fc2d)},
    {Make128(0x7ebc8898f12f4bd5, 0xaa63d98bb12e9661), Make128(0x11f0d3d7afceaea4, 0x41abd9a2596d28bd)},
    {Make128(0x7e70d029f310a1c5, 0xb6b063b74622df85), Make128(0x13eb312c5d66cb51, 0xf599ad9b2e43eaca)},
    {Make128(0x7e1d30b87bb3d639, 0xaeb1eccd4ea1cf0f), Make128(0x15e44fcfa126f2a4, 0x2ef3e701d928a4a9)},
    {Make128(0x7dc1af7e7b386e96, 0x737f3c9234bf750a), Make128(0x17dc102fbaf2b515, 0xab50e23c97c2b12c)},
    {Make128(0x7d5e5233fd9e5c78, 0xe834f80ec7519d6f), Make128(0x19d252d0cec31233, 0x887b016226fa7d29)},
    {Make128(0x7cf31f0ecf45b7b7, 0x9714b5d72daf6ce1), Make128(0x1bc6f84edc619967, 0x0695a9ec32ac1723)},
    {Make128(0x7c801cc219927cdc, 0xa020b60cc25b65f7), Make128(0x1db9e15fb5a5cfb3, 0x477ca4ce40f86cb3)},
    {Make128(0x7c05527df7ba85d3, 0xc1e99e5cafca7c52), Make128(0x1faaeed4f31576ba, 0x89debdc7351e8b1b)},
    {Make128(0x7b82c7ef03c46fe4, 0x02dc7f443c4f27a1), Make128(0x219a019de6c86b30, 0x27af9b60ea5c2229)},
    {Make128(0x7af8853ddbbe9efd, 0x060ed45abc213c19), Make128(0x2386fac98d70eca3, 0x03b7f06e7fa3ff19)},
    {Make128(0x7a66930e9f360add, 0x9b4e43ac31869560), Make128(0x2571bb887d693e45, 0x54e267cb601a8cdd)},
    {Make128(0x79ccfa8064f4fe9b, 0xd74cab931ed5c43c), Make128(0x275a252ed3a7b001, 0x03d550487839a714)},
    {Make128(0x792bc52ca9126e97, 0x35fd17597cce633a), Make128(0x294019361e7a40c1, 0x1dd35d8475641610)},
    {Make128(0x7882fd26b35b03d3, 0x3ea2702139290222), Make128(0x2b23793f45eb2e5f, 0x1d2eb0ff832b9148)},
    {Make128(0x77d2acfaf61d761d, 0x2758198c93c516a1), Make128(0x2d04271471afed13, 0xbb6fedddaa98eba6)},
    {Make128(0x771adfae65644829, 0x66c8eedb9a69d23f), Make128(0x2ee204aaec8427a4, 0x54a33ad124c6f2ec)},
    {Make128(0x765ba0bdc6a771ff, 0x61bd5d2039d52479), Make128(0x30bcf42504d292c5, 0x2074dafd6701f293)},
    {Make128(0x7594fc1cf900fe89, 0xdc9bcb413c8b53c8), Make128(0x3294d7d3ea8d894b, 0x18f60cbe05420509)},
    {Make128(0x74c6fe3635f018f3, 0x06e9844e5ee8c53b), Make128(0x346992398a1993cb, 0x9de3895e62666ee2)},
    {Make128(0x73f1b3e94ab67d8b, 0x5b5508f2a0ce6803), Make128(0x363b060a642c2d28, 0xede9a33057362956)},
    {Make128(0x73152a8aca5cb853, 0xb858aea0ea607242), Make128(0x3809162f62814646, 0x7f99d5fa7e9a0666)},
    {Make128(0x72316fe3386a10d5, 0x9e8d0ac8091478a3), Make128(0x39d3a5c7a94a3db4, 0x0dd7b494759fd811)},
    {Make128(0x7146922e2c5d77b9, 0x112f11955e001e22), Make128(0x3b9a982a65393486, 0xa6370b8feccf359d)},
    {Make128(0x7054a0196df53e76, 0xdeeeced17d7d6cc3), Make128(0x3d5dd0e8960bdfd0, 0xec9786c9fb06f6cd)},
    {Make128(0x6f5ba8c40a53d498, 0xdde6446084e6a0e3), Make128(0x3f1d33ced5792e33, 0xb2a15e5a014684b2)},
    {Make128(0x6e5bbbbd62103828, 0xb4798f1f5bc0674e), Make128(0x40d8a4e71a6552d2, 0x73287c684fea6b55)},
    {Make128(0x6d54e90430413831, 0xfef28e04f42af4ca), Make128(0x4290087a78400290, 0x9bc5ec6eb0a3a9e8)},
    {Make128(0x6c4741058a93188e, 0xeab0f7de060d4d2a), Make128(0x44434312da70edd9, 0x1899880998112939)},
    {Make128(0x6b32d49bda77958f, 0xb6a8dd6b6cc45221), Make128(0x45f2397cbbb6c04d, 0x795c40b8921eb1eb)},
    {Make128(0x6a17b50dcf80b466, 0xf818e17b1e46c982), Make128(0x479cd0c8d95d3091, 0x51fd27a0ead1ffea)},
    {Make128(0x68f5f40d4af73a97, 0x245135e6996b7491), Make128(0x4942ee4de22eecf5, 0x1e8122bde672ce21)},
    {Make128(0x67cda3b644be12e2, 0xdff3a86e9f984758), Make128(0x4ae477aa21087605, 0xc8e24de95504f429)},
    {Make128(0x669ed68da9945172, 0x2cfcc9fa7a88440d), Make128(0x4c8152c522f13df6, 0xb42095a135b3af6b)},
    {Make128(0x65699f8032c7f2f4, 0x1025de079d335073), Make128(0x4e1965d158a0ab77, 0x8292b627c2bcc8e5)},
    {Make128(0x642e11e1376bdb78, 0x0a77aa3623c94b41), Make128(0x4fac974db354e7c8, 0x351e3d51e080ccc2)},
    {Make128(0x62ec416977240186, 0x3e03e9474c0f1a40), Make128(0x513ace073ce1aac1, 0x293e195aafaa02e1)},
    {Make128(0x61a44235de9b1899, 0xc7ff15ff4ee89c0d), Make128(0x52c3f11aaadd8404, 0x36815ce33166e94a)},
    {Make128(0x605628c645b57388, 0x5d1bd1f75c8658ad), Make128(0x5447e7f5ecd46ea3, 0xf179e3b77cf121cd)},
    {Make128(0x5f0209fc27953b8e, 0x30a4a354465fa6d1), Make128(0x55c69a59b566cc39, 0x08769a1f632ebf1d)},
    {Make128(0x5da7fb1954847b9f, 0x60a8c1ce5cecc9da), Make128(0x573ff05afe3c3596, 0xcb370eb578a05244)},
    {Make128(0x5c4811be9dd9e142, 0x5b0a5029c80b5fd1), Make128(0x58b3d26486b1e212, 0x267aa49dbe611dea)},
    {Make128(0x5ae263ea7bed748a, 0xd63c3667a58d24c7), Make128(0x5a2229384d2cba94, 0x82c89bb2a1a52ce9)},
};
constexpr int kTableSteps = 64;

// The series' coefficients 1/n! with 126 fraction bits, rounded to nearest.
constexpr int kTerms = 7;
constexpr U128 InverseFactorial(int n) {
  U128 factorial = 1;
  for (int i = 2; i <= n; ++i) factorial *= static_cast<U128>(i);
  return ((U128{1} << 126) + factorial / 2) / factorial;
}
struct Coefficients {
  U128 cos[kTerms], sinOverB[kTerms];
  constexpr Coefficients() : cos(), sinOverB() {
    for (int n = 0; n < kTerms; ++n) {
      cos[n] = InverseFactorial(2 * n);
      sinOverB[n] = InverseFactorial(2 * n + 1);
    }
  }
};
constexpr Coefficients kCoefficients;

// sum (-1)^n c[n] z^n with z and the sum in fixed point (128 and 126
// fraction bits). Each partial sum c[n] - z · (...) stays positive, since
// z < 1 and c[n + 1] < c[n].
inline U128 AlternatingSeries(const U128 (&c)[kTerms], U128 z) {
  U128 sum = c[kTerms - 1];
  for (int n = kTerms - 2; n >= 0; --n) sum = c[n] - MulHigh(z, sum);
  return sum;
}

// A positive value v · 2^(exponent - 128) as an exact pair of extended
// numbers around 2^63 .. 2^64 (the value's scale is kept apart, so that
// every number here stays normal).
struct Scaled {
  Extended hi, lo;
  int exponent;  // the value is (hi + lo) · 2^(exponent - 64)
};
// A 64-bit integer as an extended number, exactly: each 32-bit half is a
// double, and their sum fits 64 bits.
inline Extended FromWord(std::uint64_t v) {
  return Extended(static_cast<double>(v >> 32)) * Extended(0x1p32) +
         Extended(static_cast<double>(v & 0xFFFFFFFF));
}
inline Scaled ToScaled(U128 v, int exponent) {
  const int shift = LeadingZeros(v);
  v = ShiftLeftWide(v, shift);
  return {FromWord(static_cast<std::uint64_t>(v >> 64)),
          FromWord(static_cast<std::uint64_t>(v)) * Extended(0x1p-64), exponent - shift};
}

// a · b = product + error exactly (Dekker), for extended a and b.
inline void ExactProduct(Extended a, Extended b, Extended& product, Extended& error) {
  const Extended kSplitter = 4294967297.0;  // 2^32 + 1
  const Extended ca = a * kSplitter, cb = b * kSplitter;
  const Extended aHigh = ca - (ca - a), aLow = a - aHigh;
  const Extended bHigh = cb - (cb - b), bLow = b - bHigh;
  product = a * b;
  error = (((aHigh * bHigh - product) + aHigh * bLow) + aLow * bHigh) + aLow * bLow;
}

// n / d as a pair, within 2^-121 of it relative (see the top of the file).
// One division: t0 needs only be near the quotient for the remainder to be
// exact, and t1 only to be good to 2^-62.
inline Scaled Quotient(const Scaled& n, const Scaled& d) {
  const Extended inverse = Extended(1) / d.hi;
  const Extended t0 = n.hi * inverse;
  Extended product, error;
  ExactProduct(t0, d.hi, product, error);
  const Extended remainder = (((n.hi - product) - error) + n.lo) - t0 * d.lo;
  const Extended t1 = remainder * inverse;
  // t0 lies between 1/2 and 2; 2^63 brings it to the pairs' scale.
  const Extended scale = 0x1p63;
  return {t0 * scale, t1 * scale, n.exponent - d.exponent + 1};
}

Approximation Signed(const Scaled& v, Extended relativeBound, bool negative) {
  return {v.hi, v.lo, Extended(2) * relativeBound, v.exponent, negative, true};
}

}  // namespace

TanCosApproximation ApproximateTanCos(double x) {
  const double ax = std::fabs(x);
  if (!(ax >= 0x1p-32 && ax < 0x1p53)) return {};
  std::uint64_t bits;
  std::memcpy(&bits, &ax, sizeof bits);
  const std::uint64_t m = (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
  const int e = static_cast<int>(bits >> 52) - 1075;  // ax = m · 2^e

  // |r| with 127 fraction bits, r = |x| - quadrant · pi/2, within rError.
  U128 r;
  unsigned quadrant = 0;
  bool rNegative = false;
  Extended rError = 0;
  if (ax < 0.78) {
    r = static_cast<U128>(m) << (e + 127);  // exact: e >= -84
  } else {
    // m · (2/pi · 2^256), exactly, in five words, least significant first.
    std::uint64_t p[5];
    std::uint64_t carry = 0;
    for (int i = 3; i >= 0; --i) {
      const U128 t = MultiplyWide(m, kTwoOverPi[i]) + carry;
      p[3 - i] = static_cast<std::uint64_t>(t);
      carry = static_cast<std::uint64_t>(t >> 64);
    }
    p[4] = carry;
    // The point lies 256 - e bits up; keep two bits above it, 128 below.
    const int shift = -e;  // 0 .. 53
    U128 fraction = Make128(p[3], p[2]);
    if (shift > 0) fraction = (fraction >> shift) | (static_cast<U128>(p[4]) << (128 - shift));
    quadrant = static_cast<unsigned>(p[4] >> shift) & 3;
    if (fraction >> 127) {  // nearer the next quarter turn
      ++quadrant;
      fraction = -fraction;
      rNegative = true;
    }
    r = MulHigh(fraction, kHalfPi);
    // Below 2^-55, r's error of 2^-125 would be more than 2^-70 of it.
    if (r < (U128{1} << 72)) return {};
    rError = 0x1p-125;
  }

  // b = r - j/64, |b| <= 1/128, with 127 fraction bits.
  const auto j = static_cast<int>((r + (U128{1} << 120)) >> 121);
  const U128 a = static_cast<U128>(j) << 121;
  const bool bNegative = r < a;
  const U128 b = bNegative ? a - r : r - a;
  // cos b with 126 fraction bits, and sin |b| = sinB · 2^(bExponent - 126).
  U128 cosB = kCoefficients.cos[0], sinB = 0;
  int bExponent = 0;
  if (b != 0) {
    const int zeros = LeadingZeros(b);
    const U128 bNormal = ShiftLeftWide(b, zeros);  // |b| = bNormal · 2^(bExponent - 128)
    bExponent = 1 - zeros;
    const int zShift = -2 * bExponent;  // >= 12
    const U128 z = zShift < 128 ? MulHigh(bNormal, bNormal) >> zShift : 0;
    cosB = AlternatingSeries(kCoefficients.cos, z);
    sinB = MulHigh(bNormal, AlternatingSeries(kCoefficients.sinOverB, z));
  }

  Scaled cosR, sinR;  // |cos r| and |sin r|
  Extended cosBound, sinBound;
  if (j == 0) {
    cosR = ToScaled(cosB, 2);
    sinR = ToScaled(sinB, bExponent + 2);
    cosBound = 0x1p-124;
    sinBound = Extended(0x1p-123) + rError * TwoToThe(1 - bExponent);
  } else {
    const U128 cb = cosB << 1;
    const U128 sb = sinB >> -(bExponent + 1);
    const CosSin& t = kTable[j];
    const U128 cc = MulHigh(t.cos, cb), ss = MulHigh(t.sin, sb);
    const U128 sc = MulHigh(t.sin, cb), cs = MulHigh(t.cos, sb);
    const U128 cosSum = bNegative ? cc + ss : cc - ss;
    const U128 sinSum = bNegative ? sc - cs : sc + cs;
    cosR = ToScaled(cosSum, 2);
    sinR = ToScaled(sinSum, 2);
    cosBound = Extended(0x1p-122) + Extended(2) * rError;
    // sinSum · 2^-126 >= 2^(1 - zeros)
    sinBound = cosBound * TwoToThe(LeadingZeros(sinSum) - 1);
  }
  const Extended tanBound = cosBound + sinBound + Extended(0x1p-121);

  TanCosApproximation result;
  const bool odd = quadrant & 1;
  // cos(k pi/2 + r) = cos r, -sin r, -cos r, sin r for k = 0, 1, 2, 3
  const bool cosNegative = quadrant == 1 ? !rNegative
                           : quadrant == 2 ? true
                           : quadrant == 3 ? rNegative
                                           : false;
  result.cos = odd ? Signed(sinR, sinBound, cosNegative) : Signed(cosR, cosBound, cosNegative);
  // tan(k pi/2 + r) = tan r for even k, -1 / tan r for odd k; tan is odd.
  const bool tanNegative = (odd != rNegative) != std::signbit(x);
  result.tan = odd ? Signed(Quotient(cosR, sinR), tanBound, tanNegative)
                   : Signed(Quotient(sinR, cosR), tanBound, tanNegative);
  return result;
}

bool RoundSurely(const Approximation& approximation, Extended* rounded) {
  if (!approximation.usable) return false;
  const Extended hi = approximation.hi, lo = approximation.lo;
  const Extended y = hi + lo;
  const Extended below = lo - (y - hi);  // exactly hi + lo - y, as |lo| < hi
  // The nearest midpoints lie half a unit of y away: 1/2 from 2^63 up to
  // 2^64, 1/4 below 2^63 (the smaller gap for y = 2^63 itself).
  const Extended gap = y > Extended(0x1p63) ? 0.5 : 0.25;
  // The sum's own rounding, 2^-64 of it, is inside the margin of 2^-60.
  if (Abs(below) + approximation.relativeBound * y >= gap * (Extended(1) - Extended(0x1p-60)))
    return false;
  const Extended magnitude = y * TwoToThe(approximation.exponent - 64);
  *rounded = approximation.negative ? -magnitude : magnitude;
  return true;
}

}  // namespace conolux::detail
