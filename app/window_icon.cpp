// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/window_icon.h"

#include <QDir>
#include <QImageReader>
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace conolux {

namespace {
constexpr int kLargestShown = 64;  // window pixels: a task bar's or switcher's icon
}

QIcon WindowIcon(qreal ratio, const QString& folder) {
  std::vector<std::pair<int, QString>> sizes;
  // PNGs only: with Qt's SVG reader installed, the icon's SVG source would
  // pass as one more 256-pixel size.
  for (const QFileInfo& file : QDir(folder).entryInfoList({QStringLiteral("*.png")}, QDir::Files)) {
    const QSize size = QImageReader(file.filePath()).size();
    if (size.isValid() && size.width() == size.height()) sizes.emplace_back(size.width(), file.filePath());
  }
  std::sort(sizes.begin(), sizes.end());

  const int needed = static_cast<int>(std::ceil(kLargestShown * std::max<qreal>(ratio, 1)));
  QIcon icon;
  for (const auto& [size, path] : sizes) {
    icon.addFile(path, QSize(size, size));
    if (size >= needed) break;
  }
  return icon;
}

}  // namespace conolux
