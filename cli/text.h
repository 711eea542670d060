// SPDX-License-Identifier: GPL-3.0-or-later
// Texts that every mode of conolux-calc writes the same way.
#pragma once

#include <string>
#include <string_view>

#include "calc/exception.h"
#include "calc/illumination.h"

namespace conolux::cli {

// The name a result is printed after in single mode: "diametro", "lux"...
const char* FieldName(ResultField field);

// A message as one line that any reader sees whole: control characters are
// written as C escapes (\r, \t, \x00), and the backslash as \\ so an escape
// can be told from a typed backslash.
//   Visible("'3\r8' is not...") -> "'3\\r8' is not..."
std::string Visible(std::string_view message);

// A failure's message as the window's error box shows it, made visible:
//   FailureText(EConvertError("'5\n0' is not a valid floating point value"))
//     -> "'5\\n0' is not a valid floating point value."
std::string FailureText(const Exception& failure);

}  // namespace conolux::cli
