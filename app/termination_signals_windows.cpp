// SPDX-License-Identifier: GPL-3.0-or-later
// Windows sends a window program no signals: the session's end comes as
// WM_QUERYENDSESSION and WM_ENDSESSION, which Qt's Windows plugin answers
// itself (aboutToQuit, then Windows ends the process), and there is no
// terminal whose Ctrl+C or closing could reach it. Nothing is ever pending.
#include "app/termination_signals.h"

namespace conolux {

TerminationSignals::TerminationSignals(std::function<void()> onSignal)
    : onSignal_(std::move(onSignal)) {}

TerminationSignals::~TerminationSignals() = default;

bool TerminationSignals::Pending() const { return false; }

void TerminationSignals::Drain() {}

}  // namespace conolux
