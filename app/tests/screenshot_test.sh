#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Fails when docs/screenshot.png, the README's picture of the window, no
# longer shows what the program shows: takes a fresh screenshot with
# scripts/screenshot.sh and counts the pixels that differ beyond font noise.
# Usage: screenshot_test.sh BUILD_FOLDER
#
# The measure: both pictures blurred by one pixel (sigma 1), then the pixels
# whose colours are more than 15 % apart. The blur absorbs the way glyphs are
# drawn (antialiasing, hinting) and the blinking caret, while words, digits
# and colours that changed still count; the allowance sits well above that
# noise and well below a changed line of text (the figures are in
# docs/measurements.md).
set -euo pipefail
build=$(realpath "$1")
root=$(cd "$(dirname "$0")/../.." && pwd)
tracked=$root/docs/screenshot.png
allowed=500
out=$build/screenshot_test
mkdir -p "$out"
fresh=$out/fresh.png

bash "$root/scripts/screenshot.sh" "$fresh" "$build" >/dev/null

tracked_size=$(identify -format '%wx%h' "$tracked")
fresh_size=$(identify -format '%wx%h' "$fresh")
if [[ $tracked_size != "$fresh_size" ]]; then
  echo "FAIL docs/screenshot.png is $tracked_size, the window $fresh_size: make it again with" \
    "bash scripts/screenshot.sh docs/screenshot.png"
  exit 1
fi
convert "$tracked" -blur 0x1 "$out/tracked-blurred.png"
convert "$fresh" -blur 0x1 "$out/fresh-blurred.png"
# compare exits 1 when the pictures differ at all, 2 when it cannot compare.
status=0
differing=$(compare -metric AE -fuzz 15% "$out/tracked-blurred.png" "$out/fresh-blurred.png" \
  "$out/difference.png" 2>&1) || status=$?
differing=${differing%% *}
if ((status > 1)) || [[ ! $differing =~ ^[0-9]+$ ]]; then
  echo "FAIL cannot compare the pictures: $differing"
  exit 1
fi
if ((differing > allowed)); then
  echo "FAIL docs/screenshot.png differs from the window in $differing pixels (at most $allowed" \
    "allowed; see $out/difference.png): make it again with bash scripts/screenshot.sh docs/screenshot.png"
  exit 1
fi
echo "ok   docs/screenshot.png matches the window ($differing pixels differ, at most $allowed allowed)"
