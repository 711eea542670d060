#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks the Windows installer and the installed window under wine, on a
# virtual display with a window manager (openbox), as a Windows user would
# meet them:
#   bash app/tests/windows/wine_checks.sh build-windows-window/conolux-<version>-setup.exe
# (scripts/windows-installer.sh runs it after making the installer, whose
# stage/ folder beside it holds what should be installed). Prints each check
# with what it found, "ok" or "FAIL", and exits 1 when one fails. Keys are
# pressed with xdotool; the window is read through UI Automation by
# window_check.exe (built here with MinGW), which also starts the program the
# way the Start menu does and broadcasts the settings change. Leaves the
# pictures and logs in wine-checks/ beside the installer.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../../.." && pwd)
installer=$(realpath "$1")
stage=$(dirname "$installer")/stage
work=$(dirname "$installer")/wine-checks
rm -rf "$work"
mkdir -p "$work"

failures=0
pass() { echo "ok    $1"; }
fail() {
  echo "FAIL  $1"
  failures=$((failures + 1))
}
# expect NAME EXPECTED ACTUAL
expect() {
  if [[ $3 == "$2" ]]; then pass "$1: $3"; else fail "$1: expected \"$2\", got \"$3\""; fi
}

export WINEPREFIX=$work/prefix WINEDEBUG=-all WINEDLLOVERRIDES='mscoree,mshtml='
wine=$(command -v wine64 || echo /usr/lib/wine/wine64)
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver64)
source "$root/app/tests/virtual_display.sh"
# wine is slow to start a program on a busy machine: a minute for each wait.
WAIT_UNTIL_SECONDS=60
openbox_pid=
cleanup() {
  "$wineserver" -k 2>/dev/null || true
  [[ -n $openbox_pid ]] && kill "$openbox_pid" 2>/dev/null
  stop_virtual_display
}
trap cleanup EXIT
start_virtual_display
openbox >/dev/null 2>&1 &
openbox_pid=$!

x86_64-w64-mingw32-g++-posix -std=c++20 -O1 -municode -static -o "$work/window_check.exe" \
  "$here/window_check.cpp" -lole32 -loleaut32 -luuid
check_tool() { "$wine" "$work/window_check.exe" "$@" 2>>"$work/window_check.err" | tr -d '\r'; }
"$wine" wineboot -i >/dev/null 2>&1
"$wineserver" -w

# --- A silent install ----------------------------------------------------------
echo "== silent install into a fresh prefix"
t=$(date +%s%N)
"$wine" "$installer" /S
"$wineserver" -w
echo "(installed in $((($(date +%s%N) - t) / 1000000)) ms)"
installed="$WINEPREFIX/drive_c/Program Files/Conolux"
shortcut="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Conolux.lnk"
listing() { (cd "$1" && find . -type f | sort); }
if [[ -d $installed ]] && diff <(listing "$stage"; echo ./uninstall.exe) <(listing "$installed" | sort) \
  >"$work/install.diff"; then
  pass "installed files: the $(listing "$stage" | wc -l) files of the stage, and uninstall.exe, in Program Files\\Conolux"
else
  fail "installed files differ from the stage (wine-checks/install.diff)"
fi
if [[ -f $shortcut ]]; then pass "Start-menu entry: ProgramData\\...\\Programs\\Conolux.lnk"; else fail "no Start-menu entry"; fi
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Conolux'
uninstall_string=$("$wine" reg query "$uninstall_key" /v UninstallString /reg:64 2>/dev/null | tr -d '\r' |
  sed -n 's/.*REG_SZ *//p')
expect "registered with the installed programs (UninstallString)" '"C:\Program Files\Conolux\uninstall.exe"' \
  "$uninstall_string"

# --- The window, started as the Start menu starts it --------------------------
separator() { "$wine" reg add 'HKCU\Control Panel\International' /v sDecimal /d "$1" /f >/dev/null 2>&1; }
separator ,
echo "== the window, started from the Start-menu entry, with \",\" as the decimal separator"
# Straight into the file, not through a pipe whose buffer would hold the
# lines until the program ends; the CRs go when the lines are read.
"$wine" "$work/window_check.exe" run 'C:\ProgramData\Microsoft\Windows\Start Menu\Programs\Conolux.lnk' \
  >"$work/run.log" 2>>"$work/window_check.err" &
runner=$!
run_line() { tr -d '\r' <"$work/run.log" | sed -n "s/^$1 //p"; }
started() { [[ -n $(run_line started) ]]; }
wait_until started || { cat "$work/run.log" "$work/window_check.err" >&2; exit 1; }
expect "the entry's program" 'C:\Program Files\Conolux\conolux.exe' "$(run_line target)"
expect "the entry's working folder" 'C:\Program Files\Conolux\reference' "$(run_line folder)"
process=$(run_line started)

shown() { xdotool search --onlyvisible --name '^Conolux$'; }
wait_until shown || { fail "no window titled Conolux"; exit 1; }
window=$(shown | head -1)
# read NAME: everything the program shows, into $work/NAME.txt
read_window() { timeout 60 "$wine" "$work/window_check.exe" read "$process" 2>>"$work/window_check.err" | tr -d '\r' >"$work/$1.txt"; }
# field NAME ELEMENT N: field N of the element whose automation id ends in
# ".ELEMENT" (2 id, 3 name, 4 value, 5 size)
field() { awk -F'|' -v id="$2" -v n="$3" '$1 == "element" && $2 ~ ("\\." id "$") { print $n; exit }' "$work/$1.txt"; }
# The five results, in the order the window lists them: diameter, area,
# side (a label, read by its name), intensity, illuminance.
results() {
  echo "$(field "$1" Edit4 4) $(field "$1" Edit6 4) $(field "$1" Label12 3) $(field "$1" Edit7 4) $(field "$1" Edit5 4)"
}
# keys KEY...: to the main window, made the active one first
keys() {
  xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
  box_keys "$@"
}
# box_keys KEY...: to the active window as it is (a box the program opened)
box_keys() {
  xdotool key --delay 50 "$@"
  sleep 0.7
}

read_window first || {
  fail "UI Automation cannot read the window: $(tr -d '\r' <"$work/window_check.err" | tail -n 1)"
  exit 1
}
client=$(grep -m1 '^window|' "$work/first.txt" | cut -d'|' -f3)
menu_height=$((${client#*x} - 477))
if [[ ${client%x*} == 767 ]] && ((menu_height >= 15 && menu_height <= 40)); then
  pass "window client area $client: the form's 767 x 477 and a menu bar of $menu_height"
else
  fail "window client area $client, not 767 x 477 plus a menu bar"
fi
expect "form (ClientArea) size" 767x477 "$(field first ClientArea 5)"
expect "stored entries (angle, flux, distance)" "38 50 4" \
  "$(field first Edit1 4) $(field first Edit2 4) $(field first Edit3 4)"

keys Return
read_window comma
expect "Enter, results under \",\"" "2,755 5,960 2,4412 146,063 9,129" "$(results comma)"

echo "== back to \".\", with the settings change broadcast"
separator .
check_tool broadcast >/dev/null
sleep 0.5
read_window after-broadcast
expect "results already shown stay as they are" "2,755 5,960 2,4412 146,063 9,129" "$(results after-broadcast)"
keys Return
read_window point
expect "Enter again, results under \".\" without a restart" "2.755 5.960 2.4412 146.063 9.129" "$(results point)"

# The picture, beside the Linux window's (the README's, taken after the same
# Enter on the same entries).
import -window "$window" "$work/window.png"
linux=$root/docs/screenshot.png
size() { identify -format '%wx%h' "$1"; }
echo "picture: wine-checks/window.png $(size "$work/window.png"), Linux docs/screenshot.png $(size "$linux")"
if [[ $(size "$work/window.png") == "$(size "$linux")" ]]; then
  differing=$(compare -metric AE -fuzz 10% "$work/window.png" "$linux" "$work/window-diff.png" 2>&1 || true)
  echo "        pixels differing by more than 10%: $differing of $(($(identify -format '%w*%h' "$linux")))" \
    "(wine-checks/window-diff.png)"
fi

echo "== error boxes"
# The angle box has the focus: "abc" there.
keys ctrl+a a b c Return
read_window abc
if grep -q "^element|.*|'abc' is not a valid floating point value\.|" "$work/abc.txt" &&
  (($(grep -c '^window|Conolux|' "$work/abc.txt") >= 2)); then
  pass "\"abc\" in the angle box: a box \"Conolux\" reading \"'abc' is not a valid floating point value.\""
else
  fail "\"abc\" in the angle box: no error box (wine-checks/abc.txt)"
fi
box_keys Return
keys ctrl+a 3 8

mv "$installed/reference/espectro.pdf" "$work/espectro.pdf"
keys alt+p e
read_window missing
if grep -q '^element|.*|Cannot open file espectro\.pdf\.|' "$work/missing.txt"; then
  pass "Apuntes with espectro.pdf missing: \"Cannot open file espectro.pdf.\""
else
  fail "Apuntes with espectro.pdf missing: no box (wine-checks/missing.txt)"
fi
box_keys Return
mv "$work/espectro.pdf" "$installed/reference/espectro.pdf"

echo "== Salir"
keys alt+a s
ended() { [[ -n $(run_line 'exit code') ]]; }
if wait_until ended; then
  expect "Salir: exit code" 0 "$(run_line 'exit code')"
else
  fail "Salir: the program is still running"
fi
wait "$runner" || true

echo "== silent uninstall"
"$wine" 'C:\Program Files\Conolux\uninstall.exe' /S
"$wineserver" -w
left=$(find "$WINEPREFIX/drive_c" -ipath '*conolux*' 2>/dev/null | sed "s|^$WINEPREFIX/||")
if [[ -z $left ]]; then pass "nothing of the program left in drive_c"; else fail "left behind: $left"; fi
if "$wine" reg query "$uninstall_key" /reg:64 >/dev/null 2>&1; then
  fail "the uninstall entry is still registered"
else
  pass "the uninstall entry is gone"
fi

if ((failures)); then
  echo "$failures check(s) failed"
  exit 1
fi
echo "every check passed"
