// SPDX-License-Identifier: GPL-3.0-or-later
// A request of the room tools that has no answer: a size that is no size, a
// work plane above the lamps, a room index off the table, a beam that never
// closes on its plane, more lamps or points than a run may take. Its one
// message says which, in the command line's English, e.g.
//   "the work plane must be below the luminaires (HEIGHT 2.8, work plane 3)"
#pragma once

#include <stdexcept>
#include <string>

namespace conolux::room {

class RoomError : public std::runtime_error {
 public:
  explicit RoomError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace conolux::room
