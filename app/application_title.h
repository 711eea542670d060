// SPDX-License-Identifier: GPL-3.0-or-later
// The application title: the caption of every error box and the label of the
// program's taskbar entry, derived from the program file's name.
#pragma once

#include <QString>

namespace conolux {

// What follows the last "/" of `programFile`, cut at its first ".", with every
// character after the first turned to lower case and the first left as it is.
//   "/opt/CALC.Main.EXE" -> "Calc"    "tool.exe" -> "tool"
//   "/usr/bin/conolux"   -> "conolux" "tOOL"     -> "tool"
QString ApplicationTitle(const QString& programFile);

}  // namespace conolux
