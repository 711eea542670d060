#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks the Windows installer and the installed window under wine, on a
# virtual display with a window manager (openbox), as a Windows user would
# meet them:
#   bash app/tests/windows/wine_checks.sh build-windows-window/conolux-<version>-setup.exe
# (scripts/windows-installer.sh runs it after making the installer, whose
# stage/ folder beside it holds what should be installed). Prints each check
# with what it found, "ok" or "FAIL", and exits 1 when one fails. Keys and
# clicks are xdotool's; the texts are copied with Ctrl+C and read from the
# clipboard, the one label by OCR; window_check.exe (built here with MinGW)
# starts the program the way the Start menu does, lists its windows and
# broadcasts the settings change. Leaves the pictures and logs in wine-checks/
# beside the installer.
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

# winemenubuilder off: it would copy the Start-menu entry, its icon and the
# .pdf association into this machine's own desktop menus and home folder.
export WINEPREFIX=$work/prefix WINEDEBUG=-all WINEDLLOVERRIDES='mscoree,mshtml=;winemenubuilder.exe=d'
wine=$(command -v wine64 || echo /usr/lib/wine/wine64)
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver64)
source "$root/scripts/lib/virtual_display.sh"
# wine is slow to start a program on a busy machine: a minute for each wait.
WAIT_UNTIL_SECONDS=60
openbox_pid=
cleanup() {
  "$wineserver" -k 2>/dev/null || true
  [[ -n $openbox_pid ]] && kill "$openbox_pid" 2>/dev/null
  stop_virtual_display
}
trap cleanup EXIT
# A step that fails outside a check says where, rather than ending the run
# without a word.
trap 'echo "FAIL  stopped at line $LINENO: $BASH_COMMAND"' ERR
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

# --- conolux-calc.exe on a lamp file, as in the README ------------------------
expect "conolux-calc.exe --lamp ejemplos\\downlight.ldt 3" \
  "luminaria: Downlight LED 20 W 60°|flujo: 1849,871|pico: 1719,575|apertura: 62,273|campo: 89,954|lux centro: 191,064|diametro: 3,625" \
  "$(cd "$installed" && "$wine" conolux-calc.exe --separator , --lamp 'ejemplos\downlight.ldt' 3 2>&1 | tr -d '\r' | paste -sd'|')"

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

# The window and its boxes are captioned with the application title, from
# the program file's name: conolux.exe gives "conolux". (xdotool matches
# names regardless of case; window_check reads the exact caption.)
shown() { xdotool search --onlyvisible --name '^conolux$'; }
wait_until shown || { fail "no window titled conolux"; exit 1; }
window=$(shown | head -1)
# The program's visible windows, "window|<title>|<client size>" each.
check_tool read "$process" >"$work/first.txt"
expect "the window's caption, the application title" conolux "$(cut -d'|' -f2 "$work/first.txt" | head -1)"
client=$(grep -m1 '^window|conolux|' "$work/first.txt" | cut -d'|' -f3 || true)
menu_height=$((${client#*x} - 477))
if [[ ${client%x*} == 767 ]] && ((menu_height >= 15 && menu_height <= 40)); then
  pass "window client area $client: the form's 767 x 477 and a menu bar of $menu_height"
else
  fail "window client area ${client:-none}, not 767 x 477 plus a menu bar"
fi

# The boxes are Qt's drawing, not Windows controls: their texts are read the
# way a user takes them, clicked, Ctrl+A, Ctrl+C, and the clipboard, which wine
# shares with the X display. The clipboard holds a marker first, so a copy
# that does not happen reads as the marker, not as an older text.
marker='(nothing copied)'
clipboard() { timeout 10 xclip -o -selection clipboard 2>/dev/null || true; }
mark_clipboard() { printf '%s' "$marker" | xclip -selection clipboard; }
# click X Y: at the form's point X,Y (below the menu bar)
click() {
  xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
  xdotool mousemove --window "$window" "$1" $(($2 + menu_height)) click 1
  sleep 0.3
}
keys() {
  xdotool key --delay 50 "$@"
  sleep 0.7
}
# copy X Y: the text of the box at the form's point X,Y (the middle of the box)
copy() {
  mark_clipboard
  click "$1" "$2"
  keys ctrl+a ctrl+c
  clipboard
}
# The places of the boxes on the form (ui/tform1.ui), each box's middle.
angle=(728 114) flux=(724 74) distance=(640 234)
diameter=(648 322) area=(680 412) intensity=(680 442) illuminance=(612 378)
# The side of the square is a label, which has nothing to copy: it is read
# off the window's picture by OCR (tesseract), the label's strip made large
# and black on white first.
side() {
  import -window "$window" "$work/$1.png"
  convert "$work/$1.png" -crop 80x22+338+$((316 + menu_height)) +repage -colorspace Gray -resize 400% \
    -threshold 60% "$work/$1-side.png"
  tesseract "$work/$1-side.png" - --psm 7 -c tessedit_char_whitelist=0123456789.,- 2>/dev/null | tr -d '[:space:]'
}
# results NAME: the five results in the order the window lists them:
# diameter, area, side, intensity, illuminance. The picture ($work/NAME.png)
# is taken first, before the clicks select text in the boxes.
results() {
  local side
  side=$(side "$1")
  echo "$(copy "${diameter[@]}") $(copy "${area[@]}") $side $(copy "${intensity[@]}") $(copy "${illuminance[@]}")"
}
# calculate: Enter in the angle box
calculate() {
  click "${angle[@]}"
  keys Return
}

expect "stored entries (angle, flux, distance), copied with Ctrl+C" "38 50 4" \
  "$(copy "${angle[@]}") $(copy "${flux[@]}") $(copy "${distance[@]}")"
calculate
expect "Enter, results under \",\"" "2,755 5,960 2,4412 146,063 9,129" "$(results comma)"

echo "== back to \".\", with the settings change broadcast"
separator .
check_tool broadcast >/dev/null
sleep 0.5
expect "results already shown stay as they are" "2,755 5,960 2,4412 146,063 9,129" "$(results after-broadcast)"
calculate
expect "Enter again, results under \".\" without a restart" "2.755 5.960 2.4412 146.063 9.129" "$(results point)"

# The picture taken right after that Enter, beside the Linux window's (the
# README's, after the same Enter on the same entries): the forms below the
# menu bars, whose heights differ with the menu font.
linux=$root/docs/screenshot.png
linux_menu=$(($(identify -format '%h' "$linux") - 477))
convert "$work/point.png" -crop 767x477+0+"$menu_height" +repage "$work/form-windows.png"
convert "$linux" -crop 767x477+0+"$linux_menu" +repage "$work/form-linux.png"
for fuzz in 0 10 50; do
  differing=$(compare -metric AE -fuzz "$fuzz%" "$work/form-windows.png" "$work/form-linux.png" \
    "$work/form-diff-$fuzz.png" 2>&1 || true)
  echo "picture: the form beside Linux's, pixels differing by more than $fuzz%: $differing of $((767 * 477))" \
    "(wine-checks/form-diff-$fuzz.png)"
done

echo "== the boxes"
# box CAPTION: a box of the program's over the window
box() { xdotool search --onlyvisible --name "^$1\$" | grep -vx "$window" | head -1; }
# box_text NAME CAPTION: waits for the box, copies its text with Ctrl+C, as
# Windows' own boxes let a user do, then closes it with Enter; prints what
# was copied, the rules between caption, text and button left out
box_text() {
  if ! wait_until box "$2"; then
    echo "(no box)"
    return
  fi
  local opened
  opened=$(box "$2")
  mark_clipboard
  xdotool windowactivate --sync "$opened" 2>/dev/null || xdotool windowfocus --sync "$opened"
  keys ctrl+c
  clipboard | tr -d '\r' >"$work/$1.txt"
  keys Return
  grep -vx -- '-*' "$work/$1.txt" | paste -sd '|'
}
click "${angle[@]}"
keys ctrl+a a b c Return
expect "\"abc\" in the angle box: the box (title|text|button)" \
  "conolux|'abc' is not a valid floating point value.|OK" "$(box_text abc conolux)"
click "${angle[@]}"
keys ctrl+a 3 8

echo "== Apuntes"
# A stand-in for the user's PDF viewer, associated with .pdf as an installed
# one would be: window_check.exe noting what it is given and what it
# inherits.
cp "$work/window_check.exe" "$WINEPREFIX/drive_c/viewer.exe"
"$wine" reg add 'HKCR\.pdf' /ve /d conolux-check.pdf /f >/dev/null 2>&1
"$wine" reg add 'HKCR\conolux-check.pdf\shell\open\command' /ve \
  /d '"C:\viewer.exe" record C:\viewer.txt "%1"' /f >/dev/null 2>&1
viewed=$WINEPREFIX/drive_c/viewer.txt
click "${angle[@]}"
keys alt+p e
wait_until test -s "$viewed" || true
record() { tr -d '\r' <"$viewed" 2>/dev/null | sed -n "s/^$1 //p"; }
expect "Apuntes, Espectro: espectro.pdf handed to the program associated with .pdf" \
  'C:\Program Files\Conolux\reference\espectro.pdf' "$(record argument)"
expect "the viewer started with the user's environment (QT_QPA_PLATFORM)" "(unset)" "$(record QT_QPA_PLATFORM)"
"$wine" reg delete 'HKCR\conolux-check.pdf' /f >/dev/null 2>&1
rm -f "$WINEPREFIX/drive_c/viewer.exe" "$viewed"

mv "$installed/reference/espectro.pdf" "$work/espectro.pdf"
click "${angle[@]}"
keys alt+p e
expect "Apuntes with espectro.pdf missing: the box (title|text|button)" \
  "conolux|Cannot open file espectro.pdf.|OK" "$(box_text missing conolux)"
mv "$work/espectro.pdf" "$installed/reference/espectro.pdf"

echo "== Acerca de..."
click "${angle[@]}"
keys alt+c
expect "the About box (title|text|button)" "Information|Conolux 1.0, cálculo de iluminación. © J. Conolux|OK" \
  "$(box_text about Information)"

echo "== Salir"
click "${angle[@]}"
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
# Matched relative to drive_c: the prefix lives in the build folder, whose own
# path holds the program's name in any clone under a folder named after it.
left=$(cd "$WINEPREFIX" && find drive_c -ipath '*conolux*' 2>/dev/null)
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
