// SPDX-License-Identifier: GPL-3.0-or-later
// Loads one notes file into the window's first pane, as the program does at
// start-up (before the window is first shown), shows the window, and reports
// what it cost: the time until the window is shown, the peak memory before and
// after, and the memory the filled pane keeps. Used by notes_memory.sh.
//   notes_memory FILE     (run with QT_QPA_PLATFORM=offscreen on a machine
//                          without a display)
#include <QApplication>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

#include "ui/notes_file.h"
#include "ui/tform1.h"

namespace {

// A field of /proc/self/status in KiB ("VmHWM", "VmRSS").
long StatusKiB(const std::string& field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.compare(0, field.size() + 1, field + ":") == 0) return std::stol(line.substr(field.size() + 1));
  }
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FILE\n", argv[0]);
    return 2;
  }
  QApplication app(argc, argv);
  conolux::TForm1 form;
  const long baseKiB = StatusKiB("VmRSS");

  const auto start = std::chrono::steady_clock::now();
  conolux::LoadNotesFile(*form.Memo1, QString::fromLocal8Bit(argv[1]));
  form.show();
  QApplication::processEvents();  // the pane laid out and painted
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

  const double fileMiB = QFileInfo(QString::fromLocal8Bit(argv[1])).size() / 1048576.0;
  const long peakKiB = StatusKiB("VmHWM"), keptKiB = StatusKiB("VmRSS");
  const int lines = form.Memo1->document()->blockCount();
  std::printf("file            %10.1f MiB, %d lines\n", fileMiB, lines);
  std::printf("load            %10.2f s\n", seconds);
  std::printf("before load     %10.1f MiB\n", baseKiB / 1024.0);
  std::printf("peak            %10.1f MiB  (%.2f x the file)\n", peakKiB / 1024.0,
              peakKiB / 1024.0 / fileMiB);
  std::printf("peak - before   %10.1f MiB  (%.2f x the file)\n", (peakKiB - baseKiB) / 1024.0,
              (peakKiB - baseKiB) / 1024.0 / fileMiB);
  std::printf("kept by pane    %10.1f MiB\n", (keptKiB - baseKiB) / 1024.0);
  return 0;
}
