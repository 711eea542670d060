#!/usr/bin/env bash
# Shows the window on a virtual display, calculates the stored entries (Enter)
# and saves the picture as docs/screenshot.png.
# Usage: scripts/screenshot.sh [build folder, default build]
# Needs xvfb, x11-utils, xdotool and imagemagick (`scripts/deps.sh test` installs them).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
program="$root/${1:-build}/app/conolux"
source app/tests/virtual_display.sh
pid=
trap '[[ -n $pid ]] && kill "$pid" 2>/dev/null; stop_virtual_display' EXIT
start_virtual_display

cd reference
"$program" &
pid=$!
window_shown() { xdotool search --onlyvisible --pid "$pid"; }
wait_until window_shown
window=$(xdotool search --onlyvisible --pid "$pid" | head -1)
xdotool windowfocus --sync "$window"
xdotool key Return
sleep 0.5
mkdir -p "$root/docs"
import -window "$window" "$root/docs/screenshot.png"
echo "saved docs/screenshot.png"
