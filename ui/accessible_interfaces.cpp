// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/accessible_interfaces.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QLineEdit>
#include <QPointer>

#include "ui/accessible_line_edit.h"
#include "ui/announcer.h"

namespace conolux {
namespace {

QAccessibleInterface* ProgramInterface(const QString& className, QObject* object) {
  if (className == QLatin1String("QLineEdit")) {
    return new AccessibleLineEdit(static_cast<QLineEdit*>(object));
  }
  if (className == QLatin1String(Announcer::staticMetaObject.className())) {
    return new QAccessibleWidget(static_cast<Announcer*>(object), QAccessible::Notification);
  }
  return nullptr;
}

QPointer<QObject> focusReported;

void ReportUpdate(QAccessibleEvent* event);

// Hands an update on to the screen reader, as Qt does with no handler in
// place; the handler in place (ours, or one put before it) is then put back.
void PassOn(QAccessibleEvent* event) {
  const QAccessible::UpdateHandler inPlace = QAccessible::installUpdateHandler(nullptr);
  QAccessible::updateAccessibility(event);
  QAccessible::installUpdateHandler(inPlace);
}

void ReportUpdate(QAccessibleEvent* event) {
  QObject* source = event->object();
  if (event->type() == QAccessible::Focus) {
    focusReported = source;
  } else if (event->type() == QAccessible::TextSelectionChanged &&
             qobject_cast<QLineEdit*>(source) &&
             (source != focusReported || source != QApplication::focusWidget())) {
    return;
  }
  PassOn(event);
}

}  // namespace

void InstallAccessibleInterfaces() {
  static const bool installed = [] {
    QAccessible::installFactory(ProgramInterface);
    QAccessible::installUpdateHandler(ReportUpdate);
    return true;
  }();
  (void)installed;
}

}  // namespace conolux
