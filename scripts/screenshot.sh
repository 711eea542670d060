#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Shows the window on a virtual display, calculates the stored entries (Enter)
# and saves the picture of the window.
# Usage: scripts/screenshot.sh [PICTURE [BUILD]]
#   PICTURE  where to save it (PNG), default build/screenshot.png
#   BUILD    the build folder holding app/conolux, default build
# The README's picture, docs/screenshot.png, is made with
#   bash scripts/screenshot.sh docs/screenshot.png
# and the test app.screenshot_current tells when it falls behind the window.
# Needs xvfb, x11-utils, xdotool and imagemagick (`scripts/deps.sh test` installs them).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
picture=$(realpath -m "${1:-$root/build/screenshot.png}")
program=$(realpath -m "${2:-$root/build}/app/conolux")
[[ -x $program ]] || { echo "no program at $program: build it first (scripts/test.sh)" >&2; exit 1; }
cd "$root"
source scripts/lib/virtual_display.sh
pid=
# The program ends before its display does, or it reports the lost display.
trap '[[ -n $pid ]] && kill "$pid" 2>/dev/null && wait "$pid"; stop_virtual_display' EXIT
start_virtual_display

cd reference
# The picture is the same whatever the caller's locale: decimal points, as
# under C.UTF-8.
LC_ALL=C.UTF-8 LANG=C.UTF-8 LANGUAGE= "$program" &
pid=$!
window_shown() { xdotool search --onlyvisible --pid "$pid"; }
wait_until window_shown
window=$(xdotool search --onlyvisible --pid "$pid" | head -1)
xdotool windowfocus --sync "$window"
xdotool key Return
sleep 0.5
mkdir -p "$(dirname "$picture")"
import -window "$window" "$picture"
echo "saved $picture"
