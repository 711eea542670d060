// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QApplication>

#include "ui/tests/headless_qt.h"

int main(int argc, char** argv) {
  const QTemporaryDir runtimeDir = conolux::testing::UseHeadlessQt();
  QApplication application(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
