// SPDX-License-Identifier: GPL-3.0-or-later
// The beam calculation behind "Calcular": from the lamp's flux (lumen), its
// beam angle (degrees) and the distance to the lit surface (metres), the
// diameter and area of the lit circle, the side of the square of equal area,
// the intensity (candelas) and the illuminance (lux).
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace conolux {

struct EntryTexts {
  std::string_view flux;      // lumen
  std::string_view angle;     // degrees, full opening of the beam
  std::string_view distance;  // metres
};

// The results, in the order they are computed and handed over.
enum class ResultField { Diameter, Area, Side, Intensity, Illuminance };

// Receives each result text the moment it exists. The text lives only for the
// call: it sits in the calculation's own buffer, so that handing it over
// costs no string.
using ResultSink = std::function<void(ResultField, std::string_view)>;

// Receives a run-time math error report such as "pow: OVERFLOW error"; the
// calculation goes on once it returns.
using MathErrorReporter = std::function<void(const std::string&)>;

// The quantities as stored, each a single-precision float; for inspection.
struct StoredQuantities {
  float flux, angle, distance;  // the entries
  float theta;                  // beam angle in radians
  float radius;                 // signed radius of the lit circle
  float area, side, intensity, illuminance;
};

// Computes the five results with every quantity stored as a single-precision
// float and the arithmetic between stores in 80-bit extended precision.
// Throws at the failing step, after the results before it were handed over:
//   EConvertError  an entry text is not a number (flux, angle, distance order)
//   EOverflow      "Floating point overflow": a value too large for a float
//   EZeroDivide    "Floating point division by zero": angle 0 or distance 0
//   EInvalidOp     "Invalid floating point operation": 0/0
// Runs under its own floating-point environment and restores the caller's,
// so nothing the caller's libraries set can change a digit.
//   Calculate({"50", "38", "4"}, '.', ...) hands over
//   "2.755", "5.960", "2.4412", "146.063", "9.129"
// `stored`, when given, receives each quantity as it is stored.
void Calculate(const EntryTexts& entries, char separator, const ResultSink& sink,
               const MathErrorReporter& reportMathError, StoredQuantities* stored = nullptr);

}  // namespace conolux
