// SPDX-License-Identifier: GPL-3.0-or-later
// The creation event of a form: whoever builds a form sends it once every
// control exists and before the form is first shown, so that the form's
// creation handler runs at the same point, with its failures delivered through
// the application's one exception handler like those of any other event.
#pragma once

#include <QEvent>

namespace conolux {

inline const QEvent::Type kFormCreateEvent =
    static_cast<QEvent::Type>(QEvent::registerEventType());

}  // namespace conolux
