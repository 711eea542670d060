// SPDX-License-Identifier: GPL-3.0-or-later
// Where a failing handler's exception goes.
//
// Qt's widget libraries are built without exception support: an exception
// that unwinds through them skips their clean-up and leaves them in an
// undefined state. So every handler that an event runs is entered through
// EnterHandler, which catches whatever escapes it right there, still inside
// the processing of that event, and hands it to the failure sink (the
// application's handle-exception rule) before control goes back into Qt.
// The handlers themselves catch nothing.
#pragma once

#include <exception>
#include <functional>

namespace conolux {

using FailureSink = std::function<void(std::exception_ptr)>;

// The application installs its handle-exception rule here; an empty sink puts
// back the default, which writes the message to standard error.
void SetFailureSink(FailureSink sink);

// Runs `handler`; an exception that escapes it goes to the failure sink.
void EnterHandler(const std::function<void()>& handler) noexcept;

}  // namespace conolux
