#include "cli/solve.h"

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "calc/entry_number.h"
#include "calc/exception.h"
#include "calc/illumination.h"
#include "cli/text.h"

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

// Prints "<name>: <answer>" and the five results of the forward calculation
// with it, as single mode does.
int PrintAnswer(const char* name, const std::string& answer, const EntryTexts& entries,
                char separator) {
  std::string out = std::string(name) + ": " + answer + "\n";
  int status = 0;
  try {
    Calculate(
        entries, separator,
        [&](ResultField field, std::string_view text) {
          out += FieldName(field);
          out += ": ";
          out += text;
          out += '\n';
        },
        [&](const std::string& report) { ReportMathError(out, report, status); });
  } catch (const Exception& failure) {
    return ReportStop(out, failure);
  }
  if (!WriteStandardOutput(out)) return kExitFailure;
  return status;
}

template <typename Solve>
int Run(const Solve& solve) {
  try {
    return solve();
  } catch (const Impossible& impossible) {
    std::fprintf(stderr, "conolux-calc: %s\n", Visible(impossible.message).c_str());
  } catch (const Exception& failure) {
    std::fprintf(stderr, "%s\n", Visible(ErrorBoxText(failure.Message())).c_str());
  }
  return kExitFailure;
}

}  // namespace

int RunSolveFlux(std::string_view luxText, std::string_view angle, std::string_view distance,
                 char separator) {
  return Run([&] {
    const Extended lux = Positive(luxText, separator, "illuminance");
    CheckAngle(angle, separator);
    Positive(distance, separator, "distance");

    // The shown lux never falls as the flux grows (each step of the forward
    // calculation rounds monotonically), so the least flux that reaches LUX
    // is found by doubling and then halving the interval. No flux of 0 does.
    const auto reaches = [&](std::uint64_t thousandths) {
      const std::string flux = ThousandthsText(thousandths, separator);
      const std::optional<Extended> shown = ShownLux(flux, angle, distance, separator);
      if (!shown) {
        throw Impossible{"no flux up to " + flux + " lumen gives that illuminance"};
      }
      return *shown >= lux;
    };
    std::uint64_t low = 0;  // does not reach
    std::uint64_t high = 1;
    while (!reaches(high)) {
      low = high;
      if (high >= kMaxThousandths) {
        throw Impossible{"no flux up to " + ThousandthsText(high, separator) +
                         " lumen gives that illuminance"};
      }
      high *= 2;
    }
    while (high - low > 1) {
      const std::uint64_t middle = low + (high - low) / 2;
      (reaches(middle) ? high : low) = middle;
    }
    const std::string answer = ThousandthsText(high, separator);
    return PrintAnswer("lumen", answer, {answer, angle, distance}, separator);
  });
}

int RunSolveDistance(std::string_view luxText, std::string_view flux, std::string_view angle,
                     char separator) {
  return Run([&] {
    const Extended lux = Positive(luxText, separator, "illuminance");
    Positive(flux, separator, "flux");
    CheckAngle(angle, separator);

    // The shown lux never rises as the distance grows; the greatest distance
    // that still gets LUX is found by doubling and then halving the interval.
    // A failing calculation (a lit circle too large to store) counts as not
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
    std::uint64_t low = 1;  // reaches
    std::uint64_t high = 2;
    while (reaches(high)) {
      low = high;
      if (high >= kMaxThousandths) {
        throw Impossible{"the lamp gives that illuminance even beyond " +
                         ThousandthsText(high, separator) + " m"};
      }
      high *= 2;
    }
    while (high - low > 1) {
      const std::uint64_t middle = low + (high - low) / 2;
      (reaches(middle) ? low : high) = middle;
    }
    const std::string answer = ThousandthsText(low, separator);
    return PrintAnswer("distancia", answer, {flux, angle, answer}, separator);
  });
}

}  // namespace conolux::cli
