#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the .deb from a build folder, checks its control fields, its contents
# and what lintian, desktop-file-validate and appstreamcli say, unpacks it with
# dpkg -x and starts the unpacked program the way its menu entry does, and
# from an unrelated folder, as typed in a terminal: both times the form must
# come up alone, at its width, and hand the desktop a document that exists.
# Usage: package_test.sh build-folder
set -euo pipefail
build=$(realpath "$1")
source "$(dirname "$0")/../../scripts/lib/virtual_display.sh"

work=$(mktemp -d)
pid=
trap '[[ -n $pid ]] && kill "$pid" 2>/dev/null; stop_virtual_display; rm -rf "$work"' EXIT

failures=0
expect() {  # expect WHAT COMMAND...
  if "${@:2}"; then echo "ok   $1"; else echo "FAIL $1"; failures=$((failures + 1)); fi
}
contains() { [[ $1 == *"$2"* ]]; }

if ! cpack --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1; then
  cat "$work/cpack.log"
  exit 1
fi
debs=("$work"/out/*.deb)
expect "one package built" test "${#debs[@]}" -eq 1
deb=${debs[0]}
version=$(dpkg-deb -f "$deb" Version)
expect "file named conolux_<version>_amd64.deb" test "$(basename "$deb")" = "conolux_${version}_amd64.deb"

# Control fields: the libraries come from the binaries, the rest is declared.
depends=$(dpkg-deb -f "$deb" Depends)
for needed in libc6 libstdc++6 libqt6widgets6 libqt6gui6 libqt6core6 libmpfr6 fonts-dejavu-core fonts-dejavu-extra; do
  expect "Depends: $needed" contains "$depends" "$needed"
done
expect "Recommends: xdg-utils and a PDF viewer" \
  contains "$(dpkg-deb -f "$deb" Recommends)" "xdg-utils, evince | pdf-viewer"
expect "Suggests: a spreadsheet program" contains "$(dpkg-deb -f "$deb" Suggests)" "libreoffice-calc"

# Contents, owned by root and all under /usr.
root="$work/root"
dpkg -x "$deb" "$root"
listing=$(dpkg-deb -c "$deb")
expect "every entry owned by root" test -z "$(awk '$2 != "root/root"' <<<"$listing")"
expect "nothing outside /usr" test -z "$(awk '$6 !~ /^\.\/(usr\/.*)?$/' <<<"$listing")"
reference=usr/share/conolux/reference
for path in usr/bin/conolux usr/bin/conolux-calc usr/libexec/conolux/conolux; do
  expect "executable: /$path" test -x "$root/$path"
done
for path in usr/share/applications/conolux.desktop \
    usr/share/man/man1/conolux.1.gz usr/share/man/man1/conolux-calc.1.gz \
    usr/share/doc/conolux/copyright usr/share/doc/conolux/changelog.gz \
    usr/share/icons/hicolor/48x48/apps/conolux.png usr/share/icons/hicolor/scalable/apps/conolux.svg \
    $reference/luxnecesa.txt $reference/equival.txt $reference/espectro.pdf \
    $reference/usodeLED.pdf $reference/BombillasLED27.pdf $reference/LEDSALTABRILLO.pdf \
    $reference/escalaskelvin.pdf $reference/CuantosLumenesNecesito.pdf \
    $reference/CuantosLuxdebotenerDUREDAVE1.pdf $reference/EquivalenciaLumenLux.pdf \
    $reference/Dravelin.xls; do
  expect "file: /$path" test -f "$root/$path"
done
metainfo=("$root"/usr/share/metainfo/*.metainfo.xml)
expect "one AppStream metainfo file" test -f "${metainfo[0]}" -a "${#metainfo[@]}" -eq 1
expect "binaries stripped" test -z "$(file "$root/usr/libexec/conolux/conolux" "$root/usr/bin/conolux-calc" | grep -v ', stripped')"

# What the Debian tools say.
lintian_output=$(lintian -I --fail-on error --no-tag-display-limit "$deb" 2>&1) && lintian_ok=yes || lintian_ok=no
[[ -n $lintian_output ]] && printf '%s\n' "$lintian_output"
expect "lintian: no errors" test "$lintian_ok" = yes
expect "lintian -I: no hardening tags" test -z "$(grep -E ' hardening-' <<<"$lintian_output")"
# Debian's hardening, as hardening-check reads it off each binary: relocations
# bound at start, the stack protector and the checked (FORTIFY) functions.
for path in usr/libexec/conolux/conolux usr/bin/conolux-calc; do
  expect "bound at start: /$path" grep -q BIND_NOW <<<"$(readelf -d "$root/$path")"
  symbols=$(readelf --dyn-syms -W "$root/$path")
  expect "stack protector: /$path" grep -q __stack_chk_fail <<<"$symbols"
  expect "checked functions: /$path" grep -qE '__[a-z]+_chk@' <<<"$symbols"
done
entry="$root/usr/share/applications/conolux.desktop"
expect "desktop-file-validate: clean" test -z "$(desktop-file-validate "$entry" 2>&1 | tee /dev/stderr)"
appstream_output=$(appstreamcli validate --no-net --no-color "${metainfo[0]}" 2>&1) && appstream_ok=yes || appstream_ok=no
printf '%s\n' "$appstream_output"
expect "appstreamcli validate: no errors or warnings" \
  test "$appstream_ok" = yes -a -z "$(grep -E '^[EW]:' <<<"$appstream_output")"
expect "metainfo launches the menu entry" grep -q '<launchable type="desktop-id">conolux.desktop<' "${metainfo[0]}"
expect "man pages render without warnings" test -z "$(for page in "$root"/usr/share/man/man1/*.gz; do
  zcat "$page" | LC_ALL=C.UTF-8 groff -man -ww -z -Tutf8 2>&1; done)"

# The unpacked command-line calculator runs (stripped, from any folder).
expect "conolux-calc runs" test "$(cd / && "$root/usr/bin/conolux-calc" --separator . 50 38 4 | tail -1)" = "lux: 9.129"

# The menu entry: its program and folder, inside the unpacked tree.
exec_line=$(sed -n 's/^Exec=//p' "$entry")
folder=$(sed -n 's/^Path=//p' "$entry")
expect "menu entry runs /usr/bin/conolux" test "$exec_line" = /usr/bin/conolux
expect "menu entry starts in the reference folder" test "$folder" = "/$reference"

# Stands in for the desktop's opener and records what it was given.
mkdir "$work/bin" "$work/elsewhere"
cat >"$work/bin/xdg-open" <<SH
#!/bin/sh
printf '%s\n' "\$@" >"$work/opened"
SH
chmod +x "$work/bin/xdg-open"

start_virtual_display
for start_in in "$root$folder" "$work/elsewhere"; do
  how="started in ${start_in#"$work"/}"
  rm -f "$work/opened"
  (cd "$start_in" && PATH="$work/bin:$PATH" exec "$root$exec_line") &
  pid=$!
  shown() { test "$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | wc -l)" -ge 1; }
  wait_until shown
  sleep 0.5
  windows=$(xdotool search --onlyvisible --pid "$pid")
  window=$(head -1 <<<"$windows")
  eval "$(xdotool getwindowgeometry --shell "$window")"
  # A notes file it cannot read shows the error box first, alone; without
  # the condensed face the form comes out wider than 767.
  expect "$how: the form alone, 767 wide (shown: $(wc -l <<<"$windows"), ${WIDTH}x$HEIGHT)" \
    test "$(wc -l <<<"$windows")" -eq 1 -a "$WIDTH" -eq 767
  # Apuntes, E: espectro.pdf, handed over from the reference folder.
  xdotool windowfocus --sync "$window"
  xdotool key alt+p
  sleep 0.3
  xdotool key e
  wait_until test -s "$work/opened" || true
  expect "$how: the document handed to the desktop exists" \
    test "$(sed 's|^file://||' "$work/opened" 2>/dev/null)" = "$root/$reference/espectro.pdf"
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  pid=
done

((failures == 0))
