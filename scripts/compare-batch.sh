#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs conolux-calc --batch of build/ (this machine's own build) and each
# PROGRAM on the same generated lines (tools/entry_lines, or the generator
# named), for the separators "." and ",". Prints what the lines reached and,
# for any PROGRAM whose output or exit status differs, the first differing
# lines with their entries; fails when any differs.
#   bash scripts/compare-batch.sh [--generator NAME] LINES SEED PROGRAM...
# A PROGRAM is a conolux-calc, or a wrapper that runs one under an emulator
# (a cross build's cli/conolux-calc-emulated). A generator is a program of
# tools/ taking LINES SEPARATOR SEED, such as rounding_entries. Builds
# build/'s conolux-calc and the generator first.
set -euo pipefail
cd "$(dirname "$0")/.."
generator=entry_lines
if [[ ${1:-} == --generator ]]; then
  generator=${2:?}
  shift 2
fi
if (($# < 3)) || [[ ! $1 =~ ^[0-9]+$ || ! $2 =~ ^[0-9]+$ ]]; then
  echo "usage: compare-batch.sh [--generator NAME] LINES SEED PROGRAM..." >&2
  exit 2
fi
lines=$1
seed=$2
shift 2
for program in "$@"; do
  [[ -x $program ]] || { echo "compare-batch.sh: no program $program" >&2; exit 2; }
done

bash scripts/build.sh --target conolux-calc "$generator" >/dev/null
reference=build/cli/conolux-calc

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Runs conolux-calc (or its wrapper) $1 on the lines; leaves its output in
# $work/out, its exit status in $work/status and prints the seconds it took.
run_batch() {
  local start status=0
  start=$(date +%s)
  "$1" --batch --separator "$separator" < "$work/in" > "$work/out" || status=$?
  echo "$status" > "$work/status"
  echo $(($(date +%s) - start))
}

status=0
for separator in . ,; do
  "build/tools/$generator" "$lines" "$separator" "$seed" > "$work/in"
  took=$(run_batch "$reference")
  mv "$work/out" "$work/expected"
  expected_status=$(< "$work/status")
  echo "separator '$separator': $lines lines from $generator, $reference $took s"
  # What the lines reached, so a run shows it covered more than easy cases.
  awk -F'\t' '
    { last = $NF }
    last ~ /is not a valid floating point value/ { fail["!... is not a valid floating point value."]++; next }
    last ~ /^!/ { fail[last]++; next }
    { done++ }
    /E[0-9-]/ { exp_form++ }
    /NAN|INF/ { nan_inf++ }
    END {
      printf "  five results: %d (exponent form in %d, NAN or INF in %d)\n", done, exp_form, nan_inf
      for (m in fail) printf "  %-52s %d\n", m, fail[m]
    }' "$work/expected" | sort -k1,1 -s
  for program in "$@"; do
    took=$(run_batch "$program")
    if [[ $(< "$work/status") != "$expected_status" ]]; then
      echo "  $program: exit status $(< "$work/status") ($took s)"
      status=1
    fi
    if cmp -s "$work/expected" "$work/out"; then
      echo "  $program: identical ($took s)"
      continue
    fi
    status=1
    paste -d'\n' "$work/in" "$work/expected" "$work/out" | awk -v shown=10 -v program="$program" -v took="$took" '
      NR % 3 == 1 { entries = $0; next }
      NR % 3 == 2 { expected = $0; next }
      $0 != expected {
        if (++count <= shown) printf "  line %d: %s\n    build:   %s\n    program: %s\n", NR / 3, entries, expected, $0
      }
      END { printf "  %s: DIFFERENT on %d lines (%d s)\n", program, count, took }'
  done
done
exit $status
