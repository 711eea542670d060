#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build into a temporary prefix and starts the installed program
# the way the menu entry does: from the folder its Path= names, where it must
# find its notes (no error box) and its documents.
# Usage: install_test.sh build-folder
set -euo pipefail
build=$(realpath "$1")
source "$(dirname "$0")/../../scripts/lib/virtual_display.sh"

prefix=$(mktemp -d)
trap 'stop_virtual_display; rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null

failures=0
expect() {  # expect WHAT COMMAND...
  if "${@:2}"; then echo "ok   $1"; else echo "FAIL $1"; failures=$((failures + 1)); fi
}
entry="$prefix/share/applications/conolux.desktop"
expect "program installed" test -x "$prefix/bin/conolux"
expect "menu entry installed" test -f "$entry"
exec_line=$(sed -n 's/^Exec=//p' "$entry")
folder=$(sed -n 's/^Path=//p' "$entry")
expect "entry runs the installed program" test "$exec_line" = "$prefix/bin/conolux"
expect "entry starts in the reference folder" test "$folder" = "$prefix/share/conolux/reference"
expect "icon installed" test -f "$prefix/share/icons/hicolor/48x48/apps/conolux.png"
for document in luxnecesa.txt equival.txt espectro.pdf usodeLED.pdf BombillasLED27.pdf \
    LEDSALTABRILLO.pdf escalaskelvin.pdf CuantosLumenesNecesito.pdf \
    CuantosLuxdebotenerDUREDAVE1.pdf EquivalenciaLumenLux.pdf Dravelin.xls; do
  expect "reference: $document" test -f "$folder/$document"
done
expect "no sources or build files in the reference folder" \
  test -z "$(find "$folder" -mindepth 1 -not -name '*.txt' -not -name '*.pdf' -not -name '*.xls')"
expect "no CMakeLists.txt in the reference folder" test ! -e "$folder/CMakeLists.txt"

start_virtual_display
(cd "$folder" && exec "$exec_line") &
pid=$!
shown() { test "$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | wc -l)" -ge 1; }
wait_until shown
sleep 0.3
# A notes file it cannot open would show the error box first, alone.
windows=$(xdotool search --onlyvisible --pid "$pid")
eval "$(xdotool getwindowgeometry --shell "$(head -1 <<<"$windows")")"
expect "starts with its window alone, no error box" test "$(wc -l <<<"$windows")" -eq 1 -a "$WIDTH" -eq 767
kill "$pid"

((failures == 0))
