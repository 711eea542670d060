// SPDX-License-Identifier: GPL-3.0-or-later
// The program's icon as the window gives it to the desktop.
#pragma once

#include <QIcon>
#include <QString>

namespace conolux {

// The icon from the square PNGs in `folder`, in the sizes a title bar and a task bar use on a screen
// with `ratio` device pixels per window pixel: every size up to 64 window
// pixels in device pixels, and the next size up where none matches that
// exactly. X11 copies every size into the window's icon property at start-up,
// so a 96-dpi screen gets 16 to 64 and no more, while 2 gets up to 128 and
// 3 up to 256, instead of a 64-pixel icon blown up.
//   ratio 1 -> 16 24 32 48 64;  1.5 -> ... 64 128;  2 -> ... 64 128;  3 -> ... 128 256
QIcon WindowIcon(qreal ratio, const QString& folder = QStringLiteral(":/icon"));

}  // namespace conolux
