// SPDX-License-Identifier: GPL-3.0-or-later
// Lets a test program start Qt with no display and no desktop session: the
// offscreen platform, a private runtime folder, and no D-Bus session bus.
#pragma once

#include <QTemporaryDir>
#include <QtGlobal>

namespace conolux::testing {

// Call before the QApplication is made; keep the result alive as long as it.
inline QTemporaryDir UseHeadlessQt() {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
  QTemporaryDir runtimeDir;  // made 0700, as Qt wants it
  qputenv("XDG_RUNTIME_DIR", runtimeDir.path().toLocal8Bit());
  return runtimeDir;
}

}  // namespace conolux::testing
