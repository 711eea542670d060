#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the window for ARM64 (Linux) against Debian's arm64 Qt (installed
# beside the amd64 one), starts it once under qemu on a virtual display,
# presses Enter and saves the picture as build-arm64-window/window.png.
#   bash scripts/cross-arm64-window.sh
# Needs root for the packages the first time (the cross compiler, qemu, the
# arm64 Qt, MPFR and GMP, and the virtual display's tools).
set -euo pipefail
cd "$(dirname "$0")/.."
if (($#)); then
  echo "usage: cross-arm64-window.sh" >&2
  exit 2
fi
bash scripts/deps.sh cross-arm64-window

# The arm64 Qt and everything under it are Debian's multiarch libraries in
# /usr/lib/aarch64-linux-gnu, and their loader is libc6:arm64's in /lib, so
# qemu looks them up from / and not from the cross compiler's sysroot.
# moc, rcc and uic are the amd64 ones (QT_HOST_PATH). The preset
# arm64-window holds those settings.
out=$PWD/build-arm64-window
cmake --preset arm64-window
cmake --build --preset arm64-window -j"$(nproc)" --target conolux
file "$out/app/conolux"

source scripts/lib/virtual_display.sh
pid= wm=
trap '[[ -n $pid ]] && kill "$pid" 2>/dev/null; [[ -n $wm ]] && kill "$wm" 2>/dev/null;
      stop_virtual_display' EXIT
start_virtual_display
openbox 2>/dev/null &
wm=$!
cd reference
qemu-aarch64-static -L / "$out/app/conolux" &
pid=$!
# Under emulation the window takes longer to show than wait_until's 10 s
# allow on a busy machine; give it a minute.
for ((tries = 0; tries < 600; tries++)); do
  xdotool search --onlyvisible --pid "$pid" >/dev/null 2>&1 && break
  kill -0 "$pid" 2>/dev/null || { echo "the arm64 window exited" >&2; exit 1; }
  sleep 0.1
done
shown=$(xdotool search --onlyvisible --pid "$pid" | head -1)
[[ -n $shown ]] || { echo "the arm64 window did not show" >&2; exit 1; }
sleep 1
xdotool windowfocus --sync "$shown"
xdotool key Return
sleep 3
import -window root "$out/window.png"
echo "saved build-arm64-window/window.png (50 lm, 38 degrees, 4 m calculated)"
