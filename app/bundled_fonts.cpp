// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/bundled_fonts.h"

#include <QDir>
#include <QFontDatabase>

namespace conolux {

QStringList RegisterBundledFonts(const QString& folder) {
  QStringList families;
  const QDir fonts(folder);
  for (const QString& file : fonts.entryList({QStringLiteral("*.ttf")}, QDir::Files, QDir::Name)) {
    const int id = QFontDatabase::addApplicationFont(fonts.filePath(file));
    if (id >= 0) families += QFontDatabase::applicationFontFamilies(id);
  }
  families.removeDuplicates();
  return families;
}

}  // namespace conolux
