// SPDX-License-Identifier: GPL-3.0-or-later
// A message a screen reader speaks as soon as it is given, for a change that
// happens away from the focus (the results of a calculation).
#pragma once

#include <QWidget>

namespace conolux {

// An empty widget of no size: nothing on screen, no focus, no mouse. To a
// screen reader it is a notification whose name is the message; each
// Announce() hides and shows it again, and a notification that appears is
// spoken at once (Orca speaks "notificación" and the message). Qt 6.4 has no
// announcement call of its own, and a change of text elsewhere in the window
// is not spoken, since a screen reader speaks changes of the focused control
// only.
class Announcer : public QWidget {
  Q_OBJECT

 public:
  explicit Announcer(QWidget* parent);

  void Announce(const QString& message);
};

}  // namespace conolux
