// SPDX-License-Identifier: GPL-3.0-or-later
// Handing a document to the program the desktop opens its type with.
#pragma once

#include <QUrl>
#include <functional>

class QObject;

namespace conolux {

// On Windows: hands `url` to the program associated with its type
// (ShellExecute) and returns; `failed` runs later, from the event loop, when
// there is none or it cannot be started.
// Elsewhere: starts the desktop's opener (xdg-open) on `url` and returns at
// once; the window never waits for it, since without a desktop environment
// the opener itself waits until the viewer is closed. `failed` runs later, from the
// event loop, when the opener cannot be started or reports that it could not
// open the document (xdg-open exits non-zero, with "no method available"
// when no program is installed for the type). The opener is watched as a
// child of `owner`; should the owner go first, the opener is ended, and a
// viewer it started stays open.
void OpenWithDesktop(const QUrl& url, QObject& owner, std::function<void()> failed);

}  // namespace conolux
