// SPDX-License-Identifier: GPL-3.0-or-later
// conolux: the lighting calculator's window.
#include <QFont>
#include <QtGlobal>
#include <cstdio>

#include "app/application.h"
#include "app/display.h"
#include "app/window_icon.h"
#include "ui/tform1.h"

int main(int argc, char** argv) {
#ifdef Q_OS_WIN
  // Qt's own FreeType rasteriser, the one the Linux window uses, instead of
  // Windows' GDI: GDI rounds every glyph's advance to whole pixels, which
  // makes labels sized to their text a pixel narrower than on Linux and the
  // form 766 wide instead of 767. A platform the user chose stays.
  const bool choosePlatform = !qEnvironmentVariableIsSet("QT_QPA_PLATFORM");
  if (choosePlatform) qputenv("QT_QPA_PLATFORM", "windows:fontengine=freetype");
#endif
  if (const std::string missing = conolux::MissingDisplayMessage(); !missing.empty()) {
    std::fprintf(stderr, "%s\n", missing.c_str());
    return 1;
  }
  conolux::DisplayOpening opening;
  conolux::Application application(argc, argv);
#ifdef Q_OS_WIN
  // Qt has read it; the programs the window starts (a document's viewer)
  // get the environment as the user left it.
  if (choosePlatform) qunsetenv("QT_QPA_PLATFORM");
  // Light hinting, vertical only, as fontconfig asks for on Debian: FreeType's
  // full hinting, its default on Windows, also rounds the advances.
  QFont font = QApplication::font();
  font.setHintingPreference(QFont::PreferVerticalHinting);
  QApplication::setFont(font);
#endif
  opening.Close();
  application.setWindowIcon(conolux::WindowIcon(application.devicePixelRatio()));
  return application.Run([] { return std::make_unique<conolux::TForm1>(); });
}
