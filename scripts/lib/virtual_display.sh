# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by scripts that show the real window: a private X display (Xvfb) of
# its own, and a quiet, session-less Qt environment.
#   start_virtual_display   sets DISPLAY and XVFB_PID
#   stop_virtual_display    stops it and removes its runtime folder; call it
#                           from the caller's EXIT trap
#   wait_until CMD...       retries CMD for up to WAIT_UNTIL_SECONDS (10 unless set)

start_virtual_display() {
  local fifo number
  fifo=$(mktemp -u)
  mkfifo "$fifo"
  # -noreset: without it Xvfb resets when its last client leaves, and the next
  # program waits for the reset. -displayfd: Xvfb picks a free display itself.
  Xvfb -displayfd 3 -noreset -nolisten tcp -screen 0 1280x1024x24 3>"$fifo" 2>/dev/null &
  XVFB_PID=$!
  read -r -t 10 number <"$fifo" || { rm -f "$fifo"; echo "Xvfb did not start" >&2; return 1; }
  rm -f "$fifo"
  export DISPLAY=":$number"
  wait_until xdpyinfo

  unset QT_QPA_PLATFORM WAYLAND_DISPLAY
  export DBUS_SESSION_BUS_ADDRESS=disabled:
  VIRTUAL_DISPLAY_RUNTIME_DIR=$(mktemp -d)
  export XDG_RUNTIME_DIR=$VIRTUAL_DISPLAY_RUNTIME_DIR
}

stop_virtual_display() {
  [[ -n ${XVFB_PID:-} ]] && kill "$XVFB_PID" 2>/dev/null
  [[ -n ${VIRTUAL_DISPLAY_RUNTIME_DIR:-} ]] && rm -rf "$VIRTUAL_DISPLAY_RUNTIME_DIR"
  return 0
}

wait_until() {
  local tries
  for ((tries = 0; tries < ${WAIT_UNTIL_SECONDS:-10} * 20; tries++)); do
    "$@" >/dev/null 2>&1 && return 0
    sleep 0.05
  done
  echo "timed out waiting for: $*" >&2
  return 1
}
