#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Drives the real conolux on a virtual X display with real key presses: types
# entries, calculates with Enter, reads the results back through the
# clipboard (Tab selects a box's text, Ctrl+C copies it), meets the error box
# and the math-error box and copies them (each box with a beep, which the
# display's bell tells), opens a document and the About box from the menu, and
# ends with Alt+A, S. Then starts it again with a FIFO for a notes file and no
# document opener, and ends it with SIGTERM; and once at a scale factor of 2
# for the icon.
# Usage: xvfb_session_test.sh path/to/conolux path/to/bell_watch [openbox]
#   bell_watch: prints a line for every bell rung on the display
#   openbox: under that window manager, as on a desktop, instead of a bare display
set -euo pipefail
program=$(realpath "$1")
bell_watch=$(realpath "$2")
window_manager=${3:-}
source "$(dirname "$0")/../../scripts/lib/virtual_display.sh"
# The program's decimal separator follows the locale; the digits read back
# below are written with points, whatever locale the caller has.
export LC_ALL=C.UTF-8
unset LANGUAGE

failures=0
check() {  # check WHAT EXPECTED ACTUAL
  if [[ $2 == "$3" ]]; then
    echo "ok   $1"
  else
    echo "FAIL $1: expected [$2], got [$3]"
    failures=$((failures + 1))
  fi
}

work=$(mktemp -d)
wm_pid= bell_pid=
trap '[[ -n $wm_pid ]] && kill "$wm_pid"; [[ -n $bell_pid ]] && kill "$bell_pid"
      stop_virtual_display; rm -rf "$work"' EXIT
mkdir "$work/bin" "$work/cwd" "$work/nothing"
printf 'Lux\r\n' >"$work/cwd/luxnecesa.txt"
printf 'Vatios\r\n' >"$work/cwd/equival.txt"
printf '%%PDF' >"$work/cwd/espectro.pdf"
# Stands in for the desktop's opener and records what it was given.
cat >"$work/bin/xdg-open" <<SH
#!/bin/sh
printf '%s\n' "\$@" >>"$work/opened"
SH
chmod +x "$work/bin/xdg-open"

start_virtual_display
if [[ $window_manager == openbox ]]; then
  openbox --sm-disable 2>/dev/null &
  wm_pid=$!
  wm_ready() { xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'; }
  wait_until wm_ready
fi
# Every bell rung on the display from now on, one line each.
"$bell_watch" >"$work/bells" &
bell_pid=$!
bell_watch_ready() { grep -qx ready "$work/bells"; }
wait_until bell_watch_ready
# How many times the program rang the bell so far: a mark is rung and awaited
# first, which comes after any bell of the keys pressed before it.
marks=0
marks_reach() { (($(grep -cx mark "$work/bells") >= marks)); }
check_bells() {  # check_bells WHAT COUNT
  "$bell_watch" mark
  marks=$((marks + 1))
  wait_until marks_reach
  check "$1" "$2" "$(grep -cx bell "$work/bells" || true)"
}

cd "$work/cwd"
PATH="$work/bin:$PATH" "$program" &
pid=$!

windows_shown() { test "$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | wc -l)" -eq "$1"; }
wait_until windows_shown 1
window=$(xdotool search --onlyvisible --pid "$pid" | head -1)
xdotool windowfocus --sync "$window"

# The outer corner: the window's own corner less the frame the window
# manager put around it (none on a bare display).
outer_corner() {
  local x y extents left top
  x=$(xwininfo -id "$1" | sed -n 's/^ *Absolute upper-left X: *//p')
  y=$(xwininfo -id "$1" | sed -n 's/^ *Absolute upper-left Y: *//p')
  extents=$(xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/^.* = //p')
  IFS=', ' read -r left _ top _ <<<"${extents:-0, 0, 0, 0}"
  echo "$((x - left)),$((y - top))"
}
# Openbox sets the frame extents once it has framed the window.
[[ -z $window_manager ]] || wait_until xprop -id "$window" _NET_FRAME_EXTENTS
check "window's outer top-left corner" "39,0" "$(outer_corner "$window")"
eval "$(xdotool getwindowgeometry --shell "$window")"
check "window's width" 767 "$WIDTH"
check "window's name: the application title" '_NET_WM_NAME(UTF8_STRING) = "conolux"' \
  "$(xprop -id "$window" _NET_WM_NAME)"
check "window's icon sizes" "16 24 32 48 64" \
  "$(xprop -id "$window" _NET_WM_ICON | sed -n 's/^.*Icon (\([0-9]*\) x .*$/\1/p' | xargs)"

# Ctrl+C (or the key given), then the clipboard once it holds something: it is
# emptied first, so what comes back is what this key copied.
copy() {
  local text i
  printf '' | xclip -selection clipboard >/dev/null 2>&1
  xdotool key "${1:-ctrl+c}"
  # Up to 20 s: on a loaded machine the key can take seconds to reach the
  # program, and waiting costs nothing when the text is there at once.
  for ((i = 0; i < 400; i++)); do
    text=$(xclip -o -selection clipboard 2>/dev/null || true)
    if [[ -n $text ]]; then
      printf '%s' "$text"
      return
    fi
    sleep 0.05
  done
}
keys() { xdotool key --delay 20 "$@"; }
# What Ctrl+C copies from a box: caption, text and button set apart by rules.
box_text() {
  local rule=---------------------------
  printf '%s\n%s\n%s\n%s\n%s\n%s\n%s' "$rule" "$1" "$rule" "$2" "$rule" OK "$rule"
}
# A window of the program's other than the main window (a box), focused.
box_shown() {
  box=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | grep -vx "$window" | head -1)
  [[ -n $box ]]
}
other_window() {
  wait_until box_shown
  xdotool windowfocus --sync "$box"
}
type_text() { xdotool type --delay 20 "$1"; }

check "first focus: the angle, selected" "38" "$(copy)"

# Enter at once calculates the stored entries (50 lm, 38 degrees, 4 m).
keys Return Tab Tab Tab
check "diameter for 50, 38, 4" "2.755" "$(copy)"
keys Tab
check "illuminance for 50, 38, 4" "9.129" "$(copy)"

keys shift+Tab shift+Tab shift+Tab shift+Tab
type_text 24; keys Tab; type_text 800; keys Tab; type_text 2; keys Return
keys Tab
check "diameter for 800, 24, 2" "0.850" "$(copy)"
keys Tab
check "illuminance for 800, 24, 2" "1456.636" "$(copy)"
keys Tab
check "area for 800, 24, 2" "0.568" "$(copy)"
keys Tab Tab
check "intensity for 800, 24, 2" "5826.543" "$(copy)"

# A bad flux: the error box, captioned with the application title, closed
# with Enter.
keys shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab
type_text abc; keys Return
wait_until windows_shown 2
box=$(xdotool search --onlyvisible --pid "$pid" | grep -vx "$window" | head -1)
check "error box caption" "conolux" "$(xdotool getwindowname "$box")"
xdotool windowfocus --sync "$box"
# Ctrl with Shift, or with Alt, copies nothing and does not beep.
keys ctrl+shift+c ctrl+alt+c ctrl+shift+Insert
check "Ctrl+C in the error box" "$(box_text conolux "'abc' is not a valid floating point value.")" \
  "$(copy)"
# The one beep: none from opening the box, none from the copies out of the
# main window's boxes before, none from the other keys.
check_bells "bells after Ctrl+C in the error box" 1
check "Ctrl+Insert in the error box" \
  "$(box_text conolux "'abc' is not a valid floating point value.")" "$(copy ctrl+Insert)"
check_bells "bells after Ctrl+Insert in the error box" 2
keys Return
wait_until windows_shown 1
xdotool windowfocus --sync "$window"

# The window goes on: the next calculation works (1000 lm, 60 degrees, 3 m).
keys ctrl+a; type_text 1000; keys shift+Tab; type_text 60; keys Tab Tab; type_text 3; keys Return
keys Tab
check "diameter after the error box" "3.464" "$(copy)"
keys Tab
check "illuminance after the error box" "131.994" "$(copy)"

# Apuntes, E: the desktop is asked to open espectro.pdf from the current folder.
keys alt+p
sleep 0.3
keys e
wait_until test -s "$work/opened"
check "document handed to the desktop" "yes" \
  "$(grep -q "$work/cwd/espectro.pdf" "$work/opened" && echo yes || cat "$work/opened")"

# Alt+C: the About box at once; Escape closes it.
keys alt+c
wait_until windows_shown 2
about=$(xdotool search --onlyvisible --pid "$pid" | grep -vx "$window" | head -1)
check "About box caption" "Information" "$(xdotool getwindowname "$about")"
xdotool windowfocus --sync "$about"
check "Ctrl+C in the About box" \
  "$(box_text Information "Conolux 1.0, cálculo de iluminación. © J. Conolux")" "$(copy)"
check_bells "bells after Ctrl+C in the About box" 3
keys Escape
wait_until windows_shown 1
xdotool windowfocus --sync "$window"

# Apuntes, D: usodeLED.pdf is not in the working folder, which the error box says.
keys alt+p
sleep 0.3
keys d
other_window
check "Ctrl+C in the box for a missing document" \
  "$(box_text conolux "Cannot open file usodeLED.pdf.")" "$(copy)"
keys Return
wait_until windows_shown 1
xdotool windowfocus --sync "$window"

# A power beyond the float range: the run time's own box, twice, captioned
# with the program file's name.
keys shift+Tab shift+Tab shift+Tab shift+Tab
type_text 2e18; keys Return
for i in 1 2; do
  other_window
  check "Ctrl+C in math-error box $i" "$(box_text conolux "pow: OVERFLOW error")" "$(copy)"
  keys Return
  # The second box may follow the first at once.
  box_gone() { ! xdotool search --onlyvisible --pid "$pid" | grep -qx "$box"; }
  wait_until box_gone
done
wait_until windows_shown 1
xdotool windowfocus --sync "$window"
check_bells "bells after copying the boxes for a missing document and two math errors" 6

# Archivo, Salir: the program ends with exit code 0.
keys alt+a
sleep 0.3
keys s
status=0
wait "$pid" || status=$?
check "exit code after Salir" 0 "$status"

# Again, with a FIFO for the first notes file and no program to open
# documents with: the error box comes at once (no wait for a writer), then the
# window; espectro.pdf cannot be handed to the desktop; SIGTERM while that box
# is up ends the program with exit code 0.
mkdir "$work/fifo"
cd "$work/fifo"
mkfifo luxnecesa.txt
printf 'Vatios\r\n' >equival.txt
printf '%%PDF' >espectro.pdf
PATH="$work/nothing" "$program" &
pid=$!
window=none
other_window
check "Ctrl+C in the box for a FIFO" "$(box_text conolux "Cannot open file luxnecesa.txt.")" \
  "$(copy)"
keys Return
wait_until windows_shown 1
window=$(xdotool search --onlyvisible --pid "$pid" | head -1)
xdotool windowfocus --sync "$window"
keys alt+p
sleep 0.3
keys e
other_window
check "Ctrl+C in the box when the desktop cannot open a document" \
  "$(box_text conolux "Cannot open file espectro.pdf.")" "$(copy)"
kill -TERM "$pid"
status=0
wait "$pid" || status=$?
check "exit code after SIGTERM with a box up" 0 "$status"

# Once more at twice the scale, as on a high-DPI screen: the icon the window
# gives the desktop has the device pixels for it, up to 128 for a 64-pixel
# task bar icon, not the 64 of a 96-dpi screen blown up.
cd "$work/cwd"
QT_SCALE_FACTOR=2 "$program" &
pid=$!
wait_until windows_shown 1
window=$(xdotool search --onlyvisible --pid "$pid" | head -1)
check "window's icon sizes at twice the scale" "32 48 64 96 128 128" \
  "$(xprop -id "$window" _NET_WM_ICON | sed -n 's/^.*Icon (\([0-9]*\) x .*$/\1/p' | xargs)"
kill -TERM "$pid"
wait "$pid" || true

((failures == 0))
