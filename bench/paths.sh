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
set -euo pipefail
lines=${1:-300000}
x87=${2:-build}
portable=${3:-build-portable}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

awk -v n="$lines" 'BEGIN { for (i = 0; i < n; i++)
  printf "%d\t%d\t%d.%02d\n", 100 + i % 5000, 10 + i % 120, 1 + i % 9, i % 100 }' > "$work/lamps"
"$x87/tools/entry_lines" "$lines" . 1 > "$work/mixed"

cpu_ms() {  # CPU milliseconds of conolux-calc $1 on $work/$2, output to $work/out-$3
  local t
  t=$( { /usr/bin/time -f '%U %S' "$1/cli/conolux-calc" --batch --separator . \
           < "$work/$2" > "$work/out-$3"; } 2>&1 | tail -n 1)
  awk -v t="$t" 'BEGIN { split(t, a, " "); printf "%d", (a[1] + a[2]) * 1000 }'
}

echo "lines: $lines"
for set in lamps mixed; do
  best_x87=0 best_portable=0
  for _ in 1 2 3; do
    a=$(cpu_ms "$x87" "$set" x87)
    b=$(cpu_ms "$portable" "$set" portable)
    ((best_x87 == 0 || a < best_x87)) && best_x87=$a
    ((best_portable == 0 || b < best_portable)) && best_portable=$b
  done
  same=identical
  cmp -s "$work/out-x87" "$work/out-portable" || same=DIFFERENT
  awk -v s="$set" -v a="$best_x87" -v b="$best_portable" -v same="$same" 'BEGIN {
    printf "%-6s x87 %6d ms   portable %6d ms   %5.1f times   output %s\n", s, a, b, b / (a ? a : 1), same }'
done
