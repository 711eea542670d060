// SPDX-License-Identifier: GPL-3.0-or-later
// Fonts that travel with the program: the faces the form is laid out with,
// where the system has none of them (Windows has no DejaVu).
#pragma once

#include <QString>
#include <QStringList>

namespace conolux {

// Registers every TrueType file (*.ttf) in `folder` with the application's
// font database and returns the families they hold. A missing folder
// registers nothing (an installation that uses the system's fonts); a file
// that is not a readable font is passed over.
//   fonts/DejaVuSansCondensed.ttf, fonts/DejaVuSansMono.ttf
//     -> "DejaVu Sans Condensed", "DejaVu Sans Mono"
QStringList RegisterBundledFonts(const QString& folder);

}  // namespace conolux
