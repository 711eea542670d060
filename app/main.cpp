// SPDX-License-Identifier: GPL-3.0-or-later
// conolux: the lighting calculator's window.
#include <cstdio>

#include "app/application.h"
#include "app/display.h"
#include "app/window_icon.h"
#include "ui/tform1.h"

int main(int argc, char** argv) {
  if (const std::string missing = conolux::MissingDisplayMessage(); !missing.empty()) {
    std::fprintf(stderr, "%s\n", missing.c_str());
    return 1;
  }
  conolux::DisplayOpening opening;
  conolux::Application application(argc, argv);
  opening.Close();
  application.setWindowIcon(conolux::WindowIcon(application.devicePixelRatio()));
  return application.Run([] { return std::make_unique<conolux::TForm1>(); });
}
