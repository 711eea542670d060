// SPDX-License-Identifier: GPL-3.0-or-later
// Writes generated FLUX<TAB>ANGLE<TAB>DISTANCE lines for conolux-calc --batch,
// spread over everything the calculator meets: ordinary lamps, any single-
// precision value (tiny, subnormal, huge), values beyond single and extended
// range, exponent forms, blanks and signs, texts that are not numbers, and the
// angles and distances where it fails or its functions give up.
//
//   entry_lines COUNT SEPARATOR [SEED]
//
// The same arguments always give the same lines.
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "random.h"

namespace {

class Generator {
 public:
  Generator(char separator, std::uint64_t seed) : separator_(separator), random_(seed) {}

  std::string Line() {
    // Most lines are one kind of entry in all three places; some mix kinds.
    const int kind = random_.Below(kKinds);
    std::string flux = Entry(random_.Chance(4) ? random_.Below(kKinds) : kind, Field::Flux);
    std::string angle = Entry(random_.Chance(4) ? random_.Below(kKinds) : kind, Field::Angle);
    std::string distance =
        Entry(random_.Chance(4) ? random_.Below(kKinds) : kind, Field::Distance);
    return flux + '\t' + angle + '\t' + distance;
  }

 private:
  enum class Field { Flux, Angle, Distance };
  static constexpr int kKinds = 9;

  std::string Entry(int kind, Field field) {
    switch (kind) {
      case 0: return Lamp(field);
      case 1: return Lamp(field);
      case 2: return AnySingle();
      case 3: return Decimal(random_.Below(121) - 60);
      case 4: return Extreme();
      case 5: return Form(Lamp(field));
      case 6: return Special(field);
      case 7: return NotANumber();
      default: return Decimal(random_.Below(41) - 20);
    }
  }

  // Integer digits, then up to `decimals` decimals, with this separator.
  std::string Fixed(std::uint64_t integer, int decimals) {
    std::string text = std::to_string(integer);
    if (decimals > 0) {
      text += separator_;
      for (int i = 0; i < decimals; ++i) text += static_cast<char>('0' + random_.Below(10));
    }
    return text;
  }

  // What people type for a lamp: flux 1..200000 lm, angle 1..179°, distance
  // 0.1..100 m, with a few decimals.
  std::string Lamp(Field field) {
    switch (field) {
      case Field::Flux: return Fixed(1 + random_.Below(200000), random_.Below(3));
      case Field::Angle: return Fixed(1 + random_.Below(179), random_.Below(4));
      case Field::Distance: return Fixed(random_.Below(100), 1 + random_.Below(3));
    }
    return "0";
  }

  // Any finite single, from the subnormals to the largest, written with
  // nine significant digits, which is enough to come back as that single.
  std::string AnySingle() {
    float value;
    do {
      const auto bits = static_cast<std::uint32_t>(random_.Next());
      std::memcpy(&value, &bits, sizeof value);
    } while (!std::isfinite(value));
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%.*g", 1 + random_.Below(9), value);
    return WithSeparator(buffer);
  }

  // 1 to 21 significant digits times 10^exponent, in fixed or exponent form.
  std::string Decimal(int exponent) {
    std::string digits;
    const int count = 1 + random_.Below(21);
    for (int i = 0; i < count; ++i) digits += static_cast<char>('0' + random_.Below(10));
    std::string text = random_.Chance(3) ? "-" : "";
    if (random_.Chance(2)) {
      text += digits.substr(0, 1);
      if (count > 1) text += separator_ + digits.substr(1);
      text += (random_.Chance(2) ? "e" : "E") + std::to_string(exponent);
    } else if (exponent >= 0 && exponent < 25) {
      text += digits + std::string(exponent, '0');
    } else {
      text += "0";
      text += separator_;
      text += std::string(exponent < 0 ? -exponent : 0, '0') + digits;
    }
    return text;
  }

  // Beyond the single range, near and beyond the extended range, below both.
  std::string Extreme() {
    static const int kExponents[] = {-4960, -4951, -4950, -4940, -4933, -4000, -500, -310,
                                     -46,   -45,   -39,   -38,   38,    39,    40,    300,
                                     499,   500,   4931,  4932,  4933,  4999};
    const int exponent = kExponents[random_.Below(sizeof kExponents / sizeof kExponents[0])];
    std::string text = random_.Chance(4) ? "-" : "";
    text += std::to_string(1 + random_.Below(9));
    if (random_.Chance(2)) text += separator_ + std::to_string(random_.Below(100000));
    return text + "e" + std::to_string(exponent + random_.Below(3) - 1);
  }

  // The same value dressed differently: blanks, signs, exponent forms.
  std::string Form(std::string text) {
    switch (random_.Below(8)) {
      case 0: return " " + text + "  ";
      case 1: return "+" + text;
      case 2: return text + "e";
      case 3: return text + "E+";
      case 4: return text + "e-0";
      case 5: return text + "e+" + std::to_string(random_.Below(4));
      case 6: return std::string(1, separator_) + std::to_string(random_.Below(1000));
      default: return std::to_string(random_.Below(1000)) + separator_;
    }
  }

  // The angles and distances where the calculation fails or its functions
  // give up: zeros, 180° and 360°, angles too small for the cosine to leave 1,
  // angles past the point where tan and cos lose every digit.
  std::string Special(Field field) {
    static const char* const kAngles[] = {"0",     "-0",      "180",   "360",   "90",
                                          "540",   "720",     "1e-8",  "3e-8",  "2.7e-8",
                                          "1e-50", "1.02e18", "1.03e18", "1.04e18", "-1.1e18",
                                          "1e30",  "1e38",    "179.99999", "0.000001"};
    static const char* const kOthers[] = {"0", "-0", "1e-20", "1e19", "1e-45", "1e30",
                                          "3.4e38", "1e-38", "1.1e19"};
    if (field == Field::Angle) {
      return WithSeparator(kAngles[random_.Below(sizeof kAngles / sizeof kAngles[0])]);
    }
    return WithSeparator(kOthers[random_.Below(sizeof kOthers / sizeof kOthers[0])]);
  }

  std::string NotANumber() {
    static const char* const kTexts[] = {"",     " ",   "-",    "+",     "e5",    "1 000",
                                         "abc",  "INF", "NAN",  "0x10",  "+-5",   "5e1.5",
                                         "1e5000", "1e4999", "--1", "5 e1", "\xC2\xA0" "5", "5%",
                                         "1,5",  "1.5", "1.2.3", "1,2,3", "1e", "."};
    return kTexts[random_.Below(sizeof kTexts / sizeof kTexts[0])];
  }

  std::string WithSeparator(std::string text) {
    for (char& c : text) {
      if (c == '.') c = separator_;
    }
    return text;
  }

  char separator_;
  Random random_;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3 || std::strlen(argv[2]) != 1) {
    std::fprintf(stderr, "usage: entry_lines COUNT SEPARATOR [SEED]\n");
    return 2;
  }
  const long long count = std::atoll(argv[1]);
  const std::uint64_t seed = argc > 3 ? std::strtoull(argv[3], nullptr, 10) : 1;
  Generator generator(argv[2][0], seed * 2 + (argv[2][0] == ',' ? 1 : 0));
  std::string block;
  for (long long i = 0; i < count; ++i) {
    block += generator.Line();
    block += '\n';
    if (block.size() > (1 << 20)) {
      std::fwrite(block.data(), 1, block.size(), stdout);
      block.clear();
    }
  }
  std::fwrite(block.data(), 1, block.size(), stdout);
  return std::fflush(stdout) == 0 ? 0 : 1;
}
