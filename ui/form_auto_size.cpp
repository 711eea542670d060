// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/form_auto_size.h"

#include <QEvent>
#include <QLabel>
#include <QRect>
#include <algorithm>

namespace conolux {

FormAutoSize::FormAutoSize(QWidget& clientArea) : QObject(&clientArea), clientArea_(clientArea) {
  clientArea_.installEventFilter(this);
  Fit();
}

void FormAutoSize::Fit() {
  const auto children = clientArea_.findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
  for (QWidget* child : children) {
    auto* label = qobject_cast<QLabel*>(child);
    if (label && label->pixmap().isNull()) label->resize(label->sizeHint());
  }

  QRect extent;
  for (const QWidget* child : children) {
    if (!child->isHidden()) extent |= child->geometry();
  }
  if (extent.isEmpty()) {
    clientArea_.setFixedSize(0, 0);
    return;
  }
  if (extent.topLeft() != QPoint(0, 0)) {
    for (QWidget* child : children) {
      if (!child->isHidden()) child->move(child->pos() - extent.topLeft());
    }
  }
  clientArea_.setFixedSize(std::max(0, extent.width()), std::max(0, extent.height()));
}

bool FormAutoSize::eventFilter(QObject* watched, QEvent* event) {
  if (watched == &clientArea_ && event->type() == QEvent::LayoutRequest) Fit();
  return false;
}

}  // namespace conolux
