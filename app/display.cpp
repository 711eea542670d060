// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/display.h"

#include <QString>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace conolux {
namespace {

constexpr const char* kDisplayVariables[] = {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"};
constexpr const char* kWhatToDo =
    "; start it from a desktop session, or on a virtual display with: xvfb-run conolux";

bool IsSet(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

// What Qt logged while the display was being opened. The context's texts are
// Qt's own literals, which live as long as the program.
struct HeldMessage {
  QtMsgType type;
  const char* file;
  int line;
  const char* function;
  const char* category;
  QString text;
};
std::vector<HeldMessage> held;

void HoldOrExit(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type == QtFatalMsg) {
    std::fprintf(stderr, "%s\n", UnreachableDisplayMessage().c_str());
    // Qt aborts as soon as this returns, and is half made: nothing of it may
    // run at exit.
    std::_Exit(1);
  }
  held.push_back({type, context.file, context.line, context.function, context.category, text});
}

}  // namespace

std::string MissingDisplayMessage() {
#ifdef _WIN32
  // A Windows program always has the user's desktop to appear on.
  return {};
#endif
  for (const char* name : kDisplayVariables) {
    if (IsSet(name)) return {};
  }
  return std::string("conolux: no display to show the window on (neither DISPLAY nor "
                     "WAYLAND_DISPLAY is set)") +
         kWhatToDo;
}

std::string UnreachableDisplayMessage() {
  std::string named;
  for (const char* name : kDisplayVariables) {
    if (!IsSet(name)) continue;
    named += (named.empty() ? "" : ", ") + std::string(name) + "=" + std::getenv(name);
  }
  return "conolux: no display to show the window on (" + named +
         (named.find(',') == std::string::npos ? " names one" : " name one") +
         " that cannot be opened)" + kWhatToDo;
}

DisplayOpening::DisplayOpening() : previous_(qInstallMessageHandler(HoldOrExit)) {}

void DisplayOpening::Close() {
  if (!open_) return;
  open_ = false;
  qInstallMessageHandler(previous_);
  for (const HeldMessage& message : held) {
    const QMessageLogContext context(message.file, message.line, message.function, message.category);
    qt_message_output(message.type, context, message.text);
  }
  held.clear();
}

}  // namespace conolux
