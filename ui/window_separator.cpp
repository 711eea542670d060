// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/window_separator.h"

#include <atomic>

namespace conolux {
namespace {
std::atomic<char> g_separator{'.'};
}  // namespace

char DecimalSeparator() { return g_separator.load(std::memory_order_relaxed); }

void SetDecimalSeparator(char separator) {
  g_separator.store(separator, std::memory_order_relaxed);
}

}  // namespace conolux
