// SPDX-License-Identifier: GPL-3.0-or-later
#include "exception.h"

namespace conolux {

std::string ErrorBoxText(const std::string& message) {
  constexpr unsigned char kFullStop = 0x2E;
  if (message.empty() || static_cast<unsigned char>(message.back()) <= kFullStop) {
    return message;
  }
  return message + '.';
}

}  // namespace conolux
