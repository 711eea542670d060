// SPDX-License-Identifier: GPL-3.0-or-later
#include <QDesktopServices>
#include <QMetaObject>

#include "ui/document_opener.h"

namespace conolux {

void OpenWithDesktop(const QUrl& url, QObject& owner, std::function<void()> failed) {
  // ShellExecute through Qt: it starts the program associated with the
  // document's type, which runs on its own, and says at once whether it
  // could (no program for the type, or none that starts). The failure is
  // still reported from the event loop, as the other desktops' is.
  if (!QDesktopServices::openUrl(url)) {
    QMetaObject::invokeMethod(&owner, std::move(failed), Qt::QueuedConnection);
  }
}

}  // namespace conolux
