#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Start-up benchmark: time from exec to the first painted window, and peak
# memory, of conolux and of bare_window (the same form with no program logic),
# run alternately on one virtual display; prints both medians and their ratio.
# Usage: ui/bench/bench.sh [build folder, default build] [runs, default 30]
# Needs the packages of `scripts/deps.sh test` (libxdamage-dev for first_paint);
# configure and build again after installing it.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=$(realpath "${1:-build}")
runs=${2:-30}
probe="$build/ui/bench/first_paint"
[[ -x $probe ]] || { echo "no $probe: install libxdamage-dev, then configure and build again" >&2; exit 1; }
source scripts/lib/virtual_display.sh
results=$(mktemp)
trap 'stop_virtual_display; rm -f "$results"' EXIT
start_virtual_display

cd reference  # where conolux finds its notes files, as when started normally
for ((i = 0; i < runs; i++)); do
  echo "conolux $("$probe" "$build/app/conolux")" >>"$results"
  echo "bare $("$probe" "$build/ui/bench/bare_window")" >>"$results"
done

median() {  # median of column $2 for program $1
  awk -v p="$1" -v c="$2" '$1 == p { print $c }' "$results" | sort -g |
    awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
paint_app=$(median conolux 2) paint_bare=$(median bare 2)
memory_app=$(median conolux 3) memory_bare=$(median bare 3)
awk -v pa="$paint_app" -v pb="$paint_bare" -v ma="$memory_app" -v mb="$memory_bare" 'BEGIN {
  printf "%-12s %18s %18s\n", "", "first paint (ms)", "peak memory (MiB)"
  printf "%-12s %18.1f %18.1f\n", "conolux", pa, ma / 1024
  printf "%-12s %18.1f %18.1f\n", "bare_window", pb, mb / 1024
  printf "%-12s %18.2f %18.2f\n", "ratio", pa / pb, ma / mb
}'
echo "(medians of $runs runs each, alternating)"
