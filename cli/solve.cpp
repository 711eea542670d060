// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/solve.h"

#include <cstdint>
#include <optional>
#include <string>

#include "calc/entry_number.h"
#include "calc/exception.h"
#include "calc/illumination.h"
#include "cli/output.h"
#include "cli/single.h"

namespace conolux::cli {
namespace {

// Answers are whole thousandths; this many keep them in 64 bits with room to
// double during the search (about 4.6e15 lumen or metres).
constexpr std::uint64_t kMaxThousandths = std::uint64_t{1} << 62;

// A request that has no answer; its message goes to standard error.
struct Impossible {
  std::string message;
};

std::string ThousandthsText(std::uint64_t thousandths, char separator) {
  std::string fraction = std::to_string(thousandths % 1000);
  fraction.insert(0, 3 - fraction.size(), '0');
  return std::to_string(thousandths / 1000) + separator + fraction;
}

// The illuminance the forward calculation shows for these entries, read back
// as a number; nothing when the calculation fails or shows INF or NAN.
std::optional<Extended> ShownLux(std::string_view flux, std::string_view angle,
                                 std::string_view distance, char separator) {
  std::string luxText;
  try {
    Calculate({flux, angle, distance}, separator,
              [&](ResultField field, std::string_view text) {
                if (field == ResultField::Illuminance) luxText = text;
              },
              nullptr);
    return ParseEntryNumber(luxText, separator);
  } catch (const Exception&) {
    return std::nullopt;
  }
}

// Reads an entry that must be a number above zero (and, for an angle, below
// a full turn, where the beam's solid angle stops growing with it).
Extended Positive(std::string_view text, char separator, const char* what) {
  const Extended value = ParseEntryNumber(text, separator);  // throws EConvertError
  if (!(value > 0)) throw Impossible{std::string("the ") + what + " must be more than 0"};
  return value;
}

void CheckAngle(std::string_view text, char separator) {
  const Extended angle = ParseEntryNumber(text, separator);
  if (!(angle > 0 && angle < 360)) {
    throw Impossible{"the beam angle must be more than 0 and less than 360 degrees"};
  }
}

// The least whole number above `from` for which `changed` holds, where
// `changed` does not hold at `from` and, once it holds, holds for every
// larger number. Tries twice `from` (1 from 0) and doubles until it holds,
// then halves the interval. Nothing when it holds nowhere up to
// kMaxThousandths.
//   FirstChange(0, [](auto t) { return t >= 1234; })
//     -> 1234, after trying 1, 2, 4 ... 2048 and halving 1024..2048
template <typename Changed>
std::optional<std::uint64_t> FirstChange(std::uint64_t from, const Changed& changed) {
  std::uint64_t low = from;  // does not hold
  std::uint64_t high = from == 0 ? 1 : 2 * from;
  while (!changed(high)) {
    low = high;
    if (high >= kMaxThousandths) return std::nullopt;
    high *= 2;
  }
  while (high - low > 1) {
    const std::uint64_t middle = low + (high - low) / 2;
    (changed(middle) ? high : low) = middle;
  }
  return high;
}

// Prints "<name>: <answer>" and the five results of the forward calculation
// with it, as single mode does.
int PrintAnswer(Output& out, const char* name, const std::string& answer,
                const EntryTexts& entries, char separator) {
  out.AppendNamed(name, answer);
  return Finish(out, AppendResults(out, entries, separator));
}

// Runs a solver; a request with no answer and a failing entry end the run
// with their message.
template <typename Solve>
int Run(const Solve& solve) {
  Output out;
  try {
    return solve(out);
  } catch (const Impossible& impossible) {
    return Fail(impossible.message);
  } catch (const Exception& failure) {
    return ReportStop(out, failure);
  }
}

}  // namespace

int RunSolveFlux(std::string_view luxText, std::string_view angle, std::string_view distance,
                 char separator) {
  return Run([&](Output& out) {
    const Extended lux = Positive(luxText, separator, "illuminance");
    CheckAngle(angle, separator);
    Positive(distance, separator, "distance");

    // The shown lux never falls as the flux grows (each step of the forward
    // calculation rounds monotonically), so the least flux that reaches LUX
    // is the first change of a monotone search. No flux of 0 does.
    const auto noFlux = [&](std::uint64_t thousandths) {
      return Impossible{"no flux up to " + ThousandthsText(thousandths, separator) +
                        " lumen gives that illuminance"};
    };
    const auto reaches = [&](std::uint64_t thousandths) {
      const std::optional<Extended> shown =
          ShownLux(ThousandthsText(thousandths, separator), angle, distance, separator);
      if (!shown) throw noFlux(thousandths);
      return *shown >= lux;
    };
    const std::optional<std::uint64_t> least = FirstChange(0, reaches);
    if (!least) throw noFlux(kMaxThousandths);
    const std::string answer = ThousandthsText(*least, separator);
    return PrintAnswer(out, "lumen", answer, {answer, angle, distance}, separator);
  });
}

int RunSolveDistance(std::string_view luxText, std::string_view flux, std::string_view angle,
                     char separator) {
  return Run([&](Output& out) {
    const Extended lux = Positive(luxText, separator, "illuminance");
    Positive(flux, separator, "flux");
    CheckAngle(angle, separator);

    // The shown lux never rises as the distance grows; the greatest distance
    // that still gets LUX is the one before the first that does not. A
    // failing calculation (a lit circle too large to store) counts as not
    // reaching.
    const auto reaches = [&](std::uint64_t thousandths) {
      const std::optional<Extended> shown =
          ShownLux(flux, angle, ThousandthsText(thousandths, separator), separator);
      return shown && *shown >= lux;
    };
    if (!reaches(1)) {
      // Report the forward calculation's own failure, if it is one.
      Calculate({flux, angle, ThousandthsText(1, separator)}, separator,
                [](ResultField, std::string_view) {}, nullptr);
      throw Impossible{"the lamp gives less than that illuminance even at " +
                       ThousandthsText(1, separator) + " m"};
    }
    const std::optional<std::uint64_t> beyond =
        FirstChange(1, [&](std::uint64_t thousandths) { return !reaches(thousandths); });
    if (!beyond) {
      throw Impossible{"the lamp gives that illuminance even beyond " +
                       ThousandthsText(kMaxThousandths, separator) + " m"};
    }
    const std::string answer = ThousandthsText(*beyond - 1, separator);
    return PrintAnswer(out, "distancia", answer, {flux, angle, answer}, separator);
  });
}

}  // namespace conolux::cli
