// The error box in which the application shows every failure.
#pragma once

#include <QString>

namespace conolux {

// A modal box owned by no window (so it blocks the whole program while up),
// with the critical icon, `caption`, `text` and one OK button; returns when
// the user closes it.
void ShowErrorBox(const QString& caption, const QString& text);

}  // namespace conolux
