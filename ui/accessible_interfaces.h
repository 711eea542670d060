// SPDX-License-Identifier: GPL-3.0-or-later
// The program's own accessible interfaces, where Qt's do not give a screen
// reader what it needs.
#pragma once

namespace conolux {

// Makes Qt use them from now on: AccessibleLineEdit for every edit box and a
// notification for the Announcer. Call once a QApplication exists (Qt puts
// its own interfaces in place while it is made, and the last ones in place
// are asked first); calling it again does nothing.
//
// It also keeps back the selection changes an edit box reports while the
// focus moves in or out of it. Tab clears the selection of the box left and
// selects the text of the box entered before the new focus is reported, and
// a screen reader speaks each: "Texto no seleccionado" for the box left, then
// the value of the box entered, then the box with its name and its value
// again. Only a selection change of the box whose focus was last reported,
// and that still has it, reaches the screen reader; the focus report itself
// says what is selected.
void InstallAccessibleInterfaces();

}  // namespace conolux
