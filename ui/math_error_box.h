// The message box in which the run time reports a math error of its own.
#pragma once

#include <string>

namespace conolux {

// Shows `report` (such as "pow: OVERFLOW error") in a modal box with the error
// icon and one OK button, owned by no window and captioned with the program
// file's name without its folder; returns when the user closes it.
void ShowMathErrorBox(const std::string& report);

}  // namespace conolux
