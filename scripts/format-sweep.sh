#!/usr/bin/env bash
# Checks the quick way to a result text against the scaling one on every
# single-precision value and twice each one, both patterns (tools/format_sweep.cpp).
#   bash scripts/format-sweep.sh [JOBS]      (default: the number of cores)
# About 2^34 texts; some 20 minutes per core on an idle machine.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${1:-$(nproc)}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
g++ -O2 -std=c++20 -ffp-contract=off -I. -o "$work/format_sweep" tools/format_sweep.cpp \
  calc/result_number.cpp calc/extended.cpp calc/decimal_separator.cpp

total=$((1 << 32))
pids=()
for ((j = 0; j < jobs; j++)); do
  first=$((total * j / jobs))
  last=$((total * (j + 1) / jobs - 1))
  "$work/format_sweep" "$first" "$last" > "$work/out.$j" &
  pids+=($!)
done
status=0
for ((j = 0; j < jobs; j++)); do
  wait "${pids[$j]}" || status=1
  cat "$work/out.$j"
done
exit $status
