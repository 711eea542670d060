// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/dialog_key_filter.h"

#include <QAbstractButton>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace conolux {

DialogKeyFilter::DialogKeyFilter(QAbstractButton& defaultButton, QObject* parent)
    : QObject(parent), defaultButton_(defaultButton) {}

void DialogKeyFilter::Watch(QWidget& control) { control.installEventFilter(this); }

bool DialogKeyFilter::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) return false;
    constexpr Qt::KeyboardModifiers kHeld =
        Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;
    if (!(key->modifiers() & kHeld) && defaultButton_.isVisible() && defaultButton_.isEnabled()) {
      defaultButton_.click();
    }
    return true;
  }
  if (event->type() == QEvent::FocusIn && !focusGiven_) {
    focusGiven_ = true;
    const auto* focus = static_cast<QFocusEvent*>(event);
    if (auto* edit = qobject_cast<QLineEdit*>(watched);
        edit && focus->reason() == Qt::ActiveWindowFocusReason) {
      edit->selectAll();
    }
  }
  return false;
}

}  // namespace conolux
