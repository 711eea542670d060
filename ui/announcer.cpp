// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/announcer.h"

namespace conolux {

Announcer::Announcer(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("Announcer"));
  setFocusPolicy(Qt::NoFocus);
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setGeometry(0, 0, 0, 0);
  hide();
}

void Announcer::Announce(const QString& message) {
  setAccessibleName(message);
  hide();
  show();
}

}  // namespace conolux
