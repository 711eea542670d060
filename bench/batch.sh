#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Rows per second of `conolux-calc --batch` on generated lines, beside an awk
# one-liner that computes the same five formulas in doubles.
#   bash bench/batch.sh [LINES] [BUILD_DIR]      (defaults: 1000000, build)
set -euo pipefail
lines=${1:-1000000}
build=${2:-build}
calc="$build/cli/conolux-calc"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Flux 100..5099 lm, angle 10..129 degrees, distance 1.00..9.99 m.
awk -v n="$lines" 'BEGIN { for (i = 0; i < n; i++)
  printf "%d\t%d\t%d.%02d\n", 100 + i % 5000, 10 + i % 120, 1 + i % 9, i % 100 }' > "$work/in.tsv"

awk_line='BEGIN { FS = "\t"; OFS = "\t"; pi = atan2(0, -1) }
{ h = $2 * pi / 360; r = $3 * sin(h) / cos(h); a = pi * r * r
  i = $1 / (2 * pi * (1 - cos(h)))
  printf "%.3f\t%.3f\t%.4f\t%.3f\t%.3f\n", 2 * r, a, sqrt(a), i, i / ($3 * $3) }'

time_it() {  # prints milliseconds
  local start end
  start=$(date +%s%N)
  "$@" < "$work/in.tsv" > "$work/out"
  end=$(date +%s%N)
  echo $(((end - start) / 1000000))
}

echo "lines: $lines"
for tool in conolux awk conolux awk; do
  if [[ $tool == conolux ]]; then
    ms=$(time_it "$calc" --batch --separator .)
  else
    ms=$(time_it awk "$awk_line")
  fi
  printf '%-8s %6d ms  %10d rows/s\n' "$tool" "$ms" $((lines * 1000 / ms))
done
