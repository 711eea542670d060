// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the result text of every single-precision value, and of twice each
// one (the diameter is twice the stored radius), in both display patterns,
// once the quick way the calculator takes and once by scaling to 18 digits,
// and reports every value where the two texts differ.
//
//   format_sweep [FIRST_BITS LAST_BITS]     (defaults: 0 0xFFFFFFFF)
//
// Prints the number of values compared and the number that differ; exits 1
// when any does.
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "calc/extended.h"
#include "calc/fp_environment.h"
#include "calc/result_number.h"

namespace {

using conolux::DisplayPattern;
using conolux::Extended;

constexpr DisplayPattern kPatterns[] = {conolux::kPatternThreeDecimals, conolux::kPatternSide};

bool SameText(Extended value, DisplayPattern pattern, std::uint32_t bits, bool doubled) {
  char quick[conolux::detail::kMaxResultTextBytes];
  char scaled[conolux::detail::kMaxResultTextBytes];
  const std::size_t quickSize =
      conolux::detail::FormatResultNumberInDefaultEnvironment(value, pattern, '.', quick);
  const std::size_t scaledSize =
      conolux::detail::FormatResultNumberByScaling(value, pattern, '.', scaled);
  if (quickSize == scaledSize && std::memcmp(quick, scaled, quickSize) == 0) return true;
  std::printf("bits 0x%08" PRIx32 "%s, %d..%d decimals: quick \"%.*s\", scaled \"%.*s\"\n", bits,
              doubled ? " doubled" : "", pattern.minDecimals, pattern.maxDecimals,
              static_cast<int>(quickSize), quick, static_cast<int>(scaledSize), scaled);
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  std::uint64_t first = 0, last = 0xFFFFFFFFu;
  if (argc == 3) {
    first = std::strtoull(argv[1], nullptr, 0);
    last = std::strtoull(argv[2], nullptr, 0);
  } else if (argc != 1) {
    std::fprintf(stderr, "usage: format_sweep [FIRST_BITS LAST_BITS]\n");
    return 2;
  }
  conolux::DefaultFloatEnvironment environment;
  std::uint64_t compared = 0, different = 0;
  for (std::uint64_t b = first; b <= last; ++b) {
    const auto bits = static_cast<std::uint32_t>(b);
    float single;
    std::memcpy(&single, &bits, sizeof single);
    for (const DisplayPattern& pattern : kPatterns) {
      const Extended value(single);
      different += !SameText(value, pattern, bits, false);
      different += !SameText(value * Extended(2), pattern, bits, true);
      compared += 2;
    }
  }
  std::printf("%" PRIu64 " texts compared, %" PRIu64 " different\n", compared, different);
  return different == 0 ? 0 : 1;
}
