// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary entry texts and separators to the calculation and checks,
// for every input:
//  - each result text is what the exact decimal expansion of its value,
//    rounded by the display rule, allows, and reads back as the same text;
//  - each entry the conversion gets exactly has strtold's value;
//  - a completed calculation's stored quantities agree with their formulas,
//    and, where long double is the x87 format, are exactly what each step
//    of the calculation worked again in long double gives, with the
//    program's own tan, cos, exp and log: no tolerance, so a result one
//    unit off is caught;
//  - negating the angle or the distance changes only the diameter's sign;
//  - "," and "." give the same outcome apart from the separator.
//
// Input: one byte choosing the separator, then the flux, angle and distance
// texts separated by TAB bytes; and, reading the same bytes as a raw extended
// value, a direct check of the formatter.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "calc/check/exact_decimal.h"
#include "calc/check/formulas.h"
#include "calc/decimal_separator.h"
#include "calc/entry_number.h"
#include "calc/exception.h"
#include "calc/illumination.h"
#include "calc/result_number.h"

namespace {

using namespace conolux;

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "%s\n", what.c_str());
  std::abort();
}

// Exact expansions of the largest and smallest extended values take a few
// thousand digits; the calculation only ever hands over singles (and twice
// a single), so raw values are checked exactly within a range that holds
// every double.
bool CheapToExpand(long double value) {
  int exponent = 0;
  std::frexp(value, &exponent);
  return exponent > -1100 && exponent < 1100;
}

void CheckText(const std::string& text, long double value, DisplayPattern pattern,
               char separator) {
  if (CheapToExpand(value)) {
    const std::vector<std::string> accepted = check::AcceptedResultTexts(value, pattern, separator);
    if (std::find(accepted.begin(), accepted.end(), text) == accepted.end()) {
      Fail("value " + std::to_string(static_cast<double>(value)) + " written as \"" + text +
           "\", the rule gives \"" + accepted[0] + "\"");
    }
  }
  if (text == "NAN" || text == "INF" || text == "-INF") return;  // not entry syntax
  long double again;
  try {
    again = static_cast<long double>(ParseEntryNumber(text, separator));
  } catch (const EConvertError&) {
    Fail("result text \"" + text + "\" does not parse");
  }
  const std::string rewritten = FormatResultNumber(Extended(again), pattern, separator);
  if (rewritten != text) Fail("result text \"" + text + "\" came back as \"" + rewritten + "\"");
}

void CheckEntry(std::string_view text, char separator) {
  const std::string plain = check::StrtoldTextIfExact(text, separator);
  if (plain.empty()) return;
  const long double expected = std::strtold(plain.c_str(), nullptr);
  const auto value = static_cast<long double>(ParseEntryNumber(text, separator));
  if (value != expected || std::signbit(value) != std::signbit(expected)) {
    Fail("entry \"" + std::string(text) + "\" differs from strtold(\"" + plain + "\")");
  }
}

// The calculation's steps worked again from its stored entries, each
// operation rounded to extended by the processor and each stored quantity to
// single; the functions are the program's own (checked against MPFR by the
// unit tests). Empty when every stored quantity is bit for bit the replayed
// one (a NaN matching any NaN), else the first that is not. Only where long
// double is the x87 format; elsewhere the replay has no exact meaning.
std::string ReplayDisagreement(const StoredQuantities& q) {
  if constexpr (std::numeric_limits<long double>::digits != 64) {
    return {};
  } else {
    using L = long double;
    const L oneOver180 = L(1) / L(180);
    constexpr double pi = 3.141592653589793, twoPi = 6.283185307179586;
    const auto runTime = [](Extended (*function)(double), double x) {
      return std::fabs(x) >= 0x1p53 ? std::numeric_limits<L>::quiet_NaN()
                                    : static_cast<L>(function(x));
    };
    // pow(x, 2) and pow(x, 0.5) as the runtime library of the original
    // does them: infinity for a NaN, 0 for 0, else x·x and e^(0.5 ln x).
    const auto square = [](L x) {
      return std::isnan(x) ? std::numeric_limits<L>::infinity() : x == 0 ? L(0) : x * x;
    };
    const auto root = [](L x) {
      if (std::isnan(x) || std::isinf(x)) return std::numeric_limits<L>::infinity();
      if (x == 0) return L(0);
      return static_cast<L>(Exp(Extended(L(0.5) * static_cast<L>(Log(Extended(x))))));
    };
    const float theta = static_cast<float>(oneOver180 * q.angle * L(pi));
    const double halfAngle = static_cast<double>(L(q.theta) * L(0.5f));
    const float radius = static_cast<float>(runTime(Tan, halfAngle) * q.distance);
    const float area = static_cast<float>(square(q.radius) * L(pi));
    const float side = static_cast<float>(root(q.area));
    const float intensity =
        static_cast<float>(L(q.flux) / ((L(1) - runTime(Cos, halfAngle)) * L(twoPi)));
    const float illuminance = static_cast<float>(L(q.intensity) / square(q.distance));
    for (const auto& [name, stored, replayed] : {
             std::tuple{"theta", q.theta, theta},
             std::tuple{"radius", q.radius, radius},
             std::tuple{"area", q.area, area},
             std::tuple{"side", q.side, side},
             std::tuple{"intensity", q.intensity, intensity},
             std::tuple{"illuminance", q.illuminance, illuminance},
         }) {
      const bool same = std::isnan(stored) ? std::isnan(replayed)
                                           : std::memcmp(&stored, &replayed, sizeof stored) == 0;
      if (!same) {
        char text[160];
        std::snprintf(text, sizeof text, "%s is %a, its steps worked again give %a", name,
                      static_cast<double>(stored), static_cast<double>(replayed));
        return text;
      }
    }
    return {};
  }
}

struct Outcome {
  std::vector<std::string> texts;
  std::string failure;
  bool convertError = false;
  StoredQuantities stored{};
  bool operator==(const Outcome& o) const { return texts == o.texts && failure == o.failure; }
};

long double ValueOf(ResultField field, const StoredQuantities& q) {
  switch (field) {
    case ResultField::Diameter: return 2.0L * q.radius;
    case ResultField::Area: return q.area;
    case ResultField::Side: return q.side;
    case ResultField::Intensity: return q.intensity;
    case ResultField::Illuminance: return q.illuminance;
  }
  return 0;
}

Outcome Run(std::string_view flux, std::string_view angle, std::string_view distance,
            char separator, bool checkTexts) {
  Outcome o;
  try {
    Calculate(
        {flux, angle, distance}, separator,
        [&](ResultField field, std::string_view text) {
          o.texts.emplace_back(text);
          if (checkTexts) {
            CheckText(o.texts.back(), ValueOf(field, o.stored),
                      field == ResultField::Side ? kPatternSide : kPatternThreeDecimals, separator);
          }
        },
        [](const std::string&) {}, &o.stored);
  } catch (const EConvertError& e) {
    o.failure = "convert: " + e.Message();
    o.convertError = true;
  } catch (const Exception& e) {
    o.failure = typeid(e).name() + (": " + e.Message());
  }
  return o;
}

std::string Negated(const std::string& text, char separator) {
  if (text == "NAN") return text;
  if (text[0] == '-') return text.substr(1);
  if (text.find_first_not_of(std::string("0") + separator) == std::string::npos) return text;
  return "-" + text;
}

bool StartsUnsigned(std::string_view text, char separator) {
  return !text.empty() && ((text[0] >= '0' && text[0] <= '9') || text[0] == separator);
}

std::string Swapped(std::string_view text, char a, char b) {
  std::string s(text);
  for (char& c : s) c = c == a ? b : c == b ? a : c;
  return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const char choice = static_cast<char>(data[0]);
  const char separator = IsUsableDecimalSeparator(choice) ? choice : (choice & 1 ? ',' : '.');
  const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);

  std::string_view fields[3];
  std::size_t start = 0;
  for (int i = 0; i < 3; ++i) {
    const std::size_t tab = i < 2 ? rest.find('\t', start) : std::string_view::npos;
    fields[i] = rest.substr(std::min(start, rest.size()), tab == std::string_view::npos
                                                              ? std::string_view::npos
                                                              : tab - start);
    start = tab == std::string_view::npos ? rest.size() : tab + 1;
  }

  for (std::string_view field : fields) CheckEntry(field, separator);
  const Outcome outcome = Run(fields[0], fields[1], fields[2], separator, true);
  if (outcome.failure.empty()) {
    for (const std::string& disagreement :
         {check::FormulaDisagreement(outcome.stored), ReplayDisagreement(outcome.stored)}) {
      if (!disagreement.empty()) Fail(disagreement);
    }
  }

  if (!outcome.convertError) {
    Outcome expected = outcome;
    if (!expected.texts.empty()) expected.texts[0] = Negated(expected.texts[0], separator);
    for (int negate : {1, 2}) {
      if (!StartsUnsigned(fields[negate], separator)) continue;
      std::string negated[3] = {std::string(fields[0]), std::string(fields[1]),
                                std::string(fields[2])};
      negated[negate].insert(0, 1, '-');
      if (!(Run(negated[0], negated[1], negated[2], separator, false) == expected)) {
        Fail(negate == 1 ? "negating the angle changed more than the diameter's sign"
                         : "negating the distance changed more than the diameter's sign");
      }
    }
  }

  if (separator == '.' || separator == ',') {
    const char other = separator == '.' ? ',' : '.';
    Outcome swapped = Run(Swapped(fields[0], '.', ','), Swapped(fields[1], '.', ','),
                          Swapped(fields[2], '.', ','), other, false);
    for (std::string& text : swapped.texts) text = Swapped(text, '.', ',');
    swapped.failure = Swapped(swapped.failure, '.', ',');
    if (!(swapped == outcome)) Fail("',' and '.' gave different outcomes");
  }

  if (size >= 1 + 10) {
    long double raw = 0;
    std::memcpy(&raw, data + 1, 10);  // the 80 bits that hold the value
    for (DisplayPattern pattern : {kPatternThreeDecimals, kPatternSide}) {
      CheckText(FormatResultNumber(Extended(raw), pattern, separator), raw, pattern, separator);
    }
  }
  return 0;
}
