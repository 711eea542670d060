// SPDX-License-Identifier: GPL-3.0-or-later
// Does what the program does with a notes file at start-up, and nothing else:
// fills the window's first pane from FILE before the window is first shown,
// then shows the window and lets it paint. Prints its peak memory (resident,
// in KiB), which the test that runs it compares with the file's size.
//   notes_peak_probe FILE
#include <QApplication>
#include <QPlainTextEdit>
#include <cstdio>
#include <fstream>
#include <string>

#include "ui/notes_file.h"
#include "ui/tests/headless_qt.h"
#include "ui/tform1.h"

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const QTemporaryDir runtimeDir = conolux::testing::UseHeadlessQt();
  QApplication application(argc, argv);
  conolux::TForm1 form;
  conolux::LoadNotesFile(*form.Memo1, QString::fromLocal8Bit(argv[1]));
  form.show();
  QApplication::processEvents();
  if (form.Memo1->document()->isEmpty()) return 1;
  // The peak of this process's own memory since its start: the kernel keeps
  // it for the process image begun by exec, not counting the parent's.
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmHWM:", 0) == 0) {
      std::printf("%ld\n", std::stol(line.substr(6)));
      return 0;
    }
  }
  return 1;
}
