// SPDX-License-Identifier: GPL-3.0-or-later
#include "room/entries.h"

#include <string>

#include "calc/entry_number.h"
#include "calc/result_number.h"
#include "room/room_error.h"

namespace conolux::room {

double ReadEntry(std::string_view text, char separator) {
  // Extended to double rounds to nearest: the same bits on every build, since
  // the extended value already is.
  return static_cast<double>(ParseEntryNumber(text, separator));
}

void CheckPositive(double value, const char* what) {
  if (!(value > 0)) throw RoomError(std::string(what) + " must be more than 0");
  if (!(value <= kMaxEntry)) throw RoomError(std::string(what) + " must be at most 1e15");
}

std::string Fixed3(double value, char separator) {
  return FormatResultNumber(static_cast<Extended>(value), kPatternThreeDecimals, separator);
}

std::string WholeNumber(double value) {
  return std::to_string(static_cast<long long>(value));
}

}  // namespace conolux::room
