// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/file_limits.h"

namespace conolux {

std::string UnreadableFileMessage(std::string_view name) {
  return "Cannot open file " + std::string(name);
}

std::string FileTooLargeMessage(std::string_view name, std::uint64_t size, std::uint64_t limit) {
  return UnreadableFileMessage(name) + ": it has " + std::to_string(size) + " bytes, more than " +
         std::to_string(limit);
}

std::string NotAFileMessage(std::string_view name) { return UnreadableFileMessage(name) + ": it is a folder"; }

}  // namespace conolux
