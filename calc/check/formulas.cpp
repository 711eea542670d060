// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/check/formulas.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <numbers>
#include <tuple>

namespace conolux::check {
namespace {

constexpr double kSingleUnit = 0x1p-23;   // one unit in the last place of a single, relative
constexpr double kExtendedUnit = 0x1p-63;  // the same for extended
constexpr double kTinyAbsolute = 4 * std::numeric_limits<float>::denorm_min();
constexpr double kTotalLossOfPrecision = 0x1p53;

std::string Disagreement(const char* name, float stored, double expected, double relative) {
  const double tolerance = relative * std::fabs(expected) + kTinyAbsolute;
  if (std::fabs(static_cast<double>(stored) - expected) <= tolerance) return {};
  char text[160];
  std::snprintf(text, sizeof text, "%s is %.9g, its formula gives %.17g", name,
                static_cast<double>(stored), expected);
  return text;
}

}  // namespace

std::string FormulaDisagreement(const StoredQuantities& q) {
  constexpr double pi = std::numbers::pi;
  std::string found = Disagreement("theta", q.theta, q.angle * pi / 180, 2 * kSingleUnit);
  if (!found.empty()) return found;

  const double h = static_cast<double>(q.theta) / 2;
  if (std::fabs(h) >= kTotalLossOfPrecision) return {};

  const double d = q.distance;
  const double r = q.radius;
  const double a = q.area;
  // 1 - cos h = 2 sin^2(h/2) = 2 t^2 / (1 + t^2) with t = tan(h/2): no
  // cancellation for a small h, and only tan from the C library, whose
  // huge arguments are reduced soundly everywhere; MinGW's sin and cos
  // reduce them with the x87's 66-bit pi and are wrong from the 7th digit.
  const double t = std::tan(h / 2);
  const double oneMinusCos = 2 * t * t / (1 + t * t);
  // 1 − cos h in extended precision carries an error of about one extended
  // unit of 1, which is large beside a tiny difference.
  const double solidAngleError = 4 * kExtendedUnit / oneMinusCos;
  const double intensity = q.flux / (2 * pi * oneMinusCos);

  for (const auto& [name, stored, expected, relative] : {
           std::tuple{"radius", q.radius, d * std::tan(h), 2 * kSingleUnit},
           std::tuple{"area", q.area, pi * r * r, 2 * kSingleUnit},
           std::tuple{"side", q.side, std::sqrt(a), 2 * kSingleUnit},
           std::tuple{"intensity", q.intensity, intensity, 2 * kSingleUnit + solidAngleError},
           std::tuple{"illuminance", q.illuminance, q.intensity / (d * d), 2 * kSingleUnit},
       }) {
    found = Disagreement(name, stored, expected, relative);
    if (!found.empty()) return found;
  }
  return {};
}

}  // namespace conolux::check
