// SPDX-License-Identifier: GPL-3.0-or-later
// The decimal separator of the window's entries and results: one for the
// whole process, set by the application from the user's locale when it
// starts and again when that locale changes, read by "Calcular".
//   SetDecimalSeparator(',');  DecimalSeparator() -> ','
#pragma once

namespace conolux {

// The separator in use now; '.' until something sets it.
char DecimalSeparator();
void SetDecimalSeparator(char separator);

}  // namespace conolux
