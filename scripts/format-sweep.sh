#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks the quick way to a result text against the scaling one on every
# single-precision value and twice each one, both patterns (tools/format_sweep.cpp).
#   bash scripts/format-sweep.sh [JOBS]      (default: the number of cores)
# About 2^34 texts; some 20 minutes per core on an idle machine.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${1:-$(nproc)}
bash scripts/build.sh --target format_sweep >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

total=$((1 << 32))
pids=()
for ((j = 0; j < jobs; j++)); do
  first=$((total * j / jobs))
  last=$((total * (j + 1) / jobs - 1))
  build/tools/format_sweep "$first" "$last" > "$work/out.$j" &
  pids+=($!)
done
status=0
for ((j = 0; j < jobs; j++)); do
  wait "${pids[$j]}" || status=1
  cat "$work/out.$j"
done
exit $status
