# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the screen reader checks, scripts/orca-check.sh (the window)
# and scripts/orca-web-check.sh (the page in Firefox ESR): Orca in Spanish on
# a virtual display with a window manager, and the steps a blind user takes.
# Orca writes what it speaks only to its debug log ("SPEECH OUTPUT: '...'"),
# so the log is what is read; speech goes to speech-dispatcher with a null
# sound device.
#   orca_session_start          starts it all and waits for Orca's greeting;
#                               $work is a folder of the session's own, with
#                               cwd/ for the program
#   session_pids+=(PID)         the caller's processes, stopped at the end
#   mark_speech                 a step with no keys hears from here on
#   step WHAT KEYS EXPECT [AVOID]
#   type_keys TEXT              TEXT as xdotool key names
#   orca_session_summary        prints "N passed, N failed"; false if any failed
# ORCA_CHECK_KEEP=DIR keeps Orca's log and the speech heard in DIR.
#
# Orca is slow on a loaded machine (seconds per key), so each step waits up
# to 90 s for what it expects, and then until Orca has been quiet for 2 s
# before checking what must not be heard.
source scripts/lib/virtual_display.sh

work= wm_pid= orca_pid= bus_pid= log=
session_pids=()
heard_lines=0
passed=0 failed=0

orca_session_cleanup() {
  for p in "${session_pids[@]}" $(pgrep -P "${orca_pid:-0}") $orca_pid $wm_pid; do kill "$p" 2>/dev/null || true; done
  # speech-dispatcher was started by Orca's speech library; it leaves with the
  # runtime folder's socket, but is told to go now.
  [[ -f $work/run/speech-dispatcher/pid ]] && kill "$(cat "$work/run/speech-dispatcher/pid")" 2>/dev/null
  [[ -n $bus_pid ]] && kill "$bus_pid" 2>/dev/null
  stop_virtual_display
  if [[ -n ${ORCA_CHECK_KEEP:-} ]]; then
    mkdir -p "$ORCA_CHECK_KEEP"
    cp "$work/orca.log" "$work/heard" "$ORCA_CHECK_KEEP"/ 2>/dev/null || true
  fi
  rm -rf "$work"
}

orca_session_start() {
  local tool
  for tool in orca speech-dispatcher dbus-daemon openbox xdotool xkbset script localedef; do
    command -v "$tool" >/dev/null || { echo "missing $tool: run scripts/deps.sh orca" >&2; exit 2; }
  done

  work=$(mktemp -d)
  trap orca_session_cleanup EXIT
  trap 'exit 1' INT TERM

  # A home of its own: Orca's settings, speech-dispatcher's configuration and
  # socket, and a Spanish locale built here, so nothing of the user's is used.
  mkdir -p "$work"/{home,run,config/speech-dispatcher,data,cache,prefs,locales,cwd}
  chmod 700 "$work/run"
  localedef -i es_ES -f UTF-8 "$work/locales/es_ES.UTF-8"
  # Without a sound device speech-dispatcher's audio output blocks after the
  # first sentence, and Orca with it; ALSA's null device takes the sound.
  {
    grep -v -E '^ *(AudioOutputMethod|AudioALSADevice)' /etc/speech-dispatcher/speechd.conf
    echo 'AudioOutputMethod "alsa"'
    echo 'AudioALSADevice "null"'
  } >"$work/config/speech-dispatcher/speechd.conf"

  start_virtual_display
  # A key is held 150 ms here; on a loaded machine its release can come late
  # enough for the key to repeat, so repeating is off.
  xkbset -repeatkeys
  export HOME=$work/home XDG_RUNTIME_DIR=$work/run XDG_CONFIG_HOME=$work/config
  export XDG_DATA_HOME=$work/data XDG_CACHE_HOME=$work/cache
  export LOCPATH=$work/locales LANG=es_ES.UTF-8 LC_ALL=es_ES.UTF-8 LANGUAGE=es
  # A session bus, on which the accessibility bus is started.
  dbus-daemon --session --fork --print-address=3 --print-pid=4 3>"$work/bus" 4>"$work/bus.pid"
  DBUS_SESSION_BUS_ADDRESS=$(cat "$work/bus")
  bus_pid=$(cat "$work/bus.pid")
  export DBUS_SESSION_BUS_ADDRESS

  openbox --sm-disable 2>/dev/null &
  wm_pid=$!
  wm_ready() { xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'; }
  wait_until wm_ready

  # Orca kills itself when a step of its start takes over 10 s, which happens
  # on a loaded machine; its hang check is turned off.
  cat >"$work/prefs/user-settings.conf" <<'JSON'
{"general": {"timeoutTime": 0}, "profiles": {"default": {"profile": ["Default", "default"]}},
 "pronunciations": {}, "keybindings": {}}
JSON
  # Orca writes its log through a buffer it never flushes, except to a
  # terminal, where it writes line by line: it is given one (script's), which
  # copies every line to the log at once.
  log=$work/orca.log
  script -qfc "orca -u '$work/prefs' --debug-file /dev/tty" "$log" </dev/null >/dev/null &
  orca_pid=$!

  wait_for_speech 90 "Lector de pantalla activado"
  heard_contains "Lector de pantalla activado" || { echo "Orca did not start:" >&2; tail -20 "$log" >&2; exit 1; }
  mark_speech
}

# Everything Orca has spoken so far, one utterance a line.
spoken() {
  python3 - "$log" <<'PY'
import re, sys
for line in open(sys.argv[1], encoding="utf-8", errors="replace"):
    line = line.rstrip()
    m = re.search(r"SPEECH OUTPUT: '(.*?)' ?(\{'established|\[|$)", line)
    if m:
        print(m.group(1).strip())
PY
}
mark_speech() { heard_lines=$(spoken | wc -l); }
# What Orca has spoken since the step began, on one line.
heard_since_step() { spoken | tail -n +$((heard_lines + 1)) | paste -sd' '; }
heard_contains() { [[ $(heard_since_step) == *"$1"* ]]; }
# Waits up to SECONDS for TEXT; then until the log has not grown for 2 s.
wait_for_speech() {  # wait_for_speech SECONDS TEXT
  local size end=$((SECONDS + $1))
  while ((SECONDS < end)); do
    heard_contains "$2" && break
    sleep 0.2
  done
  size=-1
  while [[ $size != $(stat -c %s "$log") ]]; do
    size=$(stat -c %s "$log")
    sleep 2
  done
}

# One step: press KEYS (xdotool key names, each held 150 ms, as a person
# does), then EXPECT must be heard and AVOID (if not empty) must not.
step() {  # step WHAT KEYS EXPECT [AVOID]
  local what=$1 keys=$2 expect=$3 avoid=${4:-} key heard
  # With no keys the step hears what followed the last mark set.
  [[ -z $keys ]] || mark_speech
  for key in $keys; do
    xdotool keydown "$key"
    sleep 0.15
    xdotool keyup "$key"
    sleep 0.1
  done
  wait_for_speech "${ORCA_STEP_SECONDS:-90}" "$expect"
  heard=$(heard_since_step)
  printf '%s\n  keys: %s\n  heard: %s\n' "$what" "$keys" "$heard" >>"$work/heard"
  if [[ $heard != *"$expect"* ]]; then
    echo "FAIL $what: expected to hear [$expect], heard [$heard]"
    failed=$((failed + 1))
  elif [[ -n $avoid && $heard == *"$avoid"* ]]; then
    echo "FAIL $what: heard [$avoid] in [$heard]"
    failed=$((failed + 1))
  else
    echo "ok   $what"
    passed=$((passed + 1))
  fi
}
type_keys() { sed 's/./& /g' <<<"$1"; }
# The same for a path or file name: xdotool's names for its punctuation.
type_path() { type_keys "$1" | sed 's|/|slash|g; s|\.|period|g; s|-|minus|g; s|_|underscore|g'; }

orca_session_summary() {
  echo "$passed passed, $failed failed"
  ((failed == 0))
}
