// SPDX-License-Identifier: GPL-3.0-or-later
// Windows only: hearing that the user changed their regional settings.
#pragma once

#include <QAbstractNativeEventFilter>
#include <functional>

namespace conolux {

// Calls `onChange` whenever one of the program's top-level windows receives
// WM_SETTINGCHANGE (the number WM_WININICHANGE had; Control Panel broadcasts
// it after the regional settings change) or the registered "TaskbarCreated"
// message (the shell was restarted, and the settings may be new to it). A
// broadcast reaches every top-level window, so one change may call it more
// than once. Qt itself turns neither into an event.
class SettingsChangeFilter : public QAbstractNativeEventFilter {
 public:
  explicit SettingsChangeFilter(std::function<void()> onChange);

  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

 private:
  std::function<void()> onChange_;
  unsigned taskbarCreated_;
};

}  // namespace conolux
