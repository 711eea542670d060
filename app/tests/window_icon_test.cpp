// SPDX-License-Identifier: GPL-3.0-or-later
// The window icon's sizes for screens of each scale factor, from the icon
// files the program is built with.
#include <gtest/gtest.h>

#include <QIcon>
#include <QList>
#include <QSize>

#include "app/window_icon.h"

namespace conolux {
namespace {

QList<int> Sizes(const QIcon& icon) {
  QList<int> sides;
  for (const QSize& size : icon.availableSizes()) {
    EXPECT_EQ(size.width(), size.height());
    sides.append(size.width());
  }
  return sides;
}

TEST(WindowIconTest, CarriesTheSizesTheScreenNeedsAndNoMore) {
  const QString folder = QStringLiteral(CONOLUX_ICON_DIR);
  const struct {
    qreal ratio;
    QList<int> sizes;
  } cases[] = {
      // 96 dpi: what a title bar and a task bar show, the larger files left out
      // since X11 copies every size it is given.
      {1, {16, 24, 32, 48, 64}},
      // A 64-pixel icon needs 80, 96, 128 or 192 device pixels: the next file up.
      {1.25, {16, 24, 32, 48, 64, 128}},
      {1.5, {16, 24, 32, 48, 64, 128}},
      {2, {16, 24, 32, 48, 64, 128}},
      {3, {16, 24, 32, 48, 64, 128, 256}},
      // Beyond the largest file: all of them.
      {5, {16, 24, 32, 48, 64, 128, 256}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ratio);
    const QIcon icon = WindowIcon(c.ratio, folder);
    EXPECT_EQ(Sizes(icon), c.sizes);
    // Each size is drawn for it, not another one scaled.
    for (int side : c.sizes) EXPECT_EQ(icon.pixmap(QSize(side, side), 1.0).size(), QSize(side, side));
  }
}

}  // namespace
}  // namespace conolux
