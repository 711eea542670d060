#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The x87 build and the portable build side by side: `conolux-calc --batch`
# of each on the same lines, alternating, best of three by CPU time (user and
# system), with the ratio; then a check that both wrote the same bytes.
# Two sets of lines: the lamps of bench/batch.sh, and tools/entry_lines's
# mix (huge, tiny and subnormal values, edge angles, failures).
#   bash bench/paths.sh [LINES] [X87_BUILD] [PORTABLE_BUILD]
# (defaults: 300000, build, build-portable; both must have conolux-calc
# built, and the first tools/entry_lines).
# PORTABLE_RUN, when set, is a command the second build's conolux-calc runs
# under, so that a cross-built program can stand in for the portable build;
# the ARM64 build under qemu, for one:
#   PORTABLE_RUN="qemu-aarch64-static -L /usr/aarch64-linux-gnu" \
#     bash bench/paths.sh 300000 build build-arm64
# The times are then qemu's, translation included.
set -euo pipefail
lines=${1:-300000}
x87=${2:-build}
portable=${3:-build-portable}
read -ra portable_run <<< "${PORTABLE_RUN:-}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

awk -v n="$lines" 'BEGIN { for (i = 0; i < n; i++)
  printf "%d\t%d\t%d.%02d\n", 100 + i % 5000, 10 + i % 120, 1 + i % 9, i % 100 }' > "$work/lamps"
"$x87/tools/entry_lines" "$lines" . 1 > "$work/mixed"

cpu_ms() {  # CPU milliseconds of conolux-calc $1 on $work/$2, output to $work/out-$3,
            # run under the command in the rest of the arguments, if any
  local build=$1 set=$2 out=$3 t
  shift 3
  t=$( { /usr/bin/time -f '%U %S' "$@" "$build/cli/conolux-calc" --batch --separator . \
           < "$work/$set" > "$work/out-$out"; } 2>&1 | tail -n 1)
  awk -v t="$t" 'BEGIN { split(t, a, " "); printf "%d", (a[1] + a[2]) * 1000 }'
}

echo "lines: $lines"
((${#portable_run[@]} == 0)) || echo "$portable run under: ${portable_run[*]}"
for set in lamps mixed; do
  best_x87=0 best_portable=0
  for _ in 1 2 3; do
    a=$(cpu_ms "$x87" "$set" x87)
    b=$(cpu_ms "$portable" "$set" portable "${portable_run[@]}")
    ((best_x87 == 0 || a < best_x87)) && best_x87=$a
    ((best_portable == 0 || b < best_portable)) && best_portable=$b
  done
  same=identical
  cmp -s "$work/out-x87" "$work/out-portable" || same=DIFFERENT
  awk -v s="$set" -v a="$best_x87" -v b="$best_portable" -v same="$same" 'BEGIN {
    printf "%-6s x87 %6d ms   portable %6d ms   %5.1f times   output %s\n", s, a, b, b / (a ? a : 1), same }'
done
