// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/application_title.h"

namespace conolux {

QString ApplicationTitle(const QString& programFile) {
  QString title = programFile.mid(programFile.lastIndexOf(u'/') + 1);
  const qsizetype dot = title.indexOf(u'.');
  if (dot >= 0) title.truncate(dot);
  if (title.isEmpty()) return title;
  return title.left(1) + title.mid(1).toLower();
}

}  // namespace conolux
