#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Memory and time of a big notes file: writes a notes file of about 200 MB
# (3.5 million lines of 57 bytes on average, CR LF line ends), loads it into
# the window's first pane as the program does at start-up, shows the window,
# and prints the load time and the peak memory against the file's size.
# Usage: ui/bench/notes_memory.sh [build folder, default build] [MB, default 200]
set -euo pipefail
cd "$(dirname "$0")/../.."
build=$(realpath "${1:-build}")
megabytes=${2:-200}
tool="$build/ui/bench/notes_memory"
[[ -x $tool ]] || { echo "no $tool: build with -DCONOLUX_BENCHMARKS=ON" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

awk -v bytes=$((megabytes * 1000000)) 'BEGIN {
  split("la luz del flujo luminoso lumen lux candela haz distancia metros iluminada " \
        "bombilla LED temperatura color kelvin rendimiento vatios eficacia oficina", word, " ")
  srand(7)
  while (total < bytes) {
    line = word[int(rand() * 20) + 1]
    for (n = int(rand() * 14); n > 0; n--) line = line " " word[int(rand() * 20) + 1]
    printf "%s\r\n", line
    total += length(line) + 2
  }
}' >"$work/notes.txt"

mkdir "$work/runtime"
chmod 700 "$work/runtime"
QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$work/runtime" DBUS_SESSION_BUS_ADDRESS=disabled: \
  "$tool" "$work/notes.txt" 2> >(grep -v propagateSizeHints >&2)
