// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/settings_change_filter.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <QByteArray>

namespace conolux {

SettingsChangeFilter::SettingsChangeFilter(std::function<void()> onChange)
    : onChange_(std::move(onChange)), taskbarCreated_(RegisterWindowMessageW(L"TaskbarCreated")) {}

bool SettingsChangeFilter::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
  if (eventType != "windows_generic_MSG") return false;
  const UINT number = static_cast<const MSG*>(message)->message;
  // taskbarCreated_ is 0 when registering failed, and no message is 0.
  if (number == WM_SETTINGCHANGE || (taskbarCreated_ != 0 && number == taskbarCreated_)) onChange_();
  // Qt and the widgets still get the message (the style follows theme
  // changes through it).
  return false;
}

}  // namespace conolux
