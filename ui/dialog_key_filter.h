// SPDX-License-Identifier: GPL-3.0-or-later
// The dialog keys of a Windows-style form that a Qt main window lacks.
#pragma once

#include <QObject>

class QAbstractButton;
class QWidget;

namespace conolux {

// Watches a form's edit boxes and buttons:
// - Enter (main keyboard or keypad) with no Shift, Ctrl or Alt clicks the
//   default button, whichever watched control has the focus, and types
//   nothing; with any of those held it does nothing at all (a QPushButton
//   would otherwise take Shift+Enter as a click).
// - The first focus the form gives on its activation selects the whole text
//   of an edit box, as entering it with Tab does.
// Tab, Shift+Tab, the arrows on a button and Escape are left to Qt, which
// already treats them as the form must.
class DialogKeyFilter : public QObject {
 public:
  DialogKeyFilter(QAbstractButton& defaultButton, QObject* parent);

  void Watch(QWidget& control);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QAbstractButton& defaultButton_;
  bool focusGiven_ = false;
};

}  // namespace conolux
