// Texts that every mode of conolux-calc writes the same way.
#pragma once

#include <string>
#include <string_view>

#include "calc/exception.h"
#include "calc/illumination.h"

namespace conolux::cli {

inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 2;

// The name a result is printed after in single mode: "diametro", "lux"...
const char* FieldName(ResultField field);

// A message as one line that any reader sees whole: control characters are
// written as C escapes (\r, \t, \x00), and the backslash as \\ so an escape
// can be told from a typed backslash.
std::string Visible(std::string_view message);

// Writes `text` to standard output and flushes it; on failure prints
// "conolux-calc: cannot write the results: ..." and returns false.
bool WriteStandardOutput(const std::string& text);

// A math-error report in the middle of a run: what was gathered in `out` is
// written first, so both streams read in order, then the report on standard
// error. A failed write turns `status` into a failure; the run goes on.
void ReportMathError(std::string& out, const std::string& report, int& status);

// The run stopped on `failure`: writes what was gathered in `out`, then the
// failure's message on standard error, and returns the failure exit code.
int ReportStop(const std::string& out, const Exception& failure);

}  // namespace conolux::cli
