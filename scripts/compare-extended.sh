#!/usr/bin/env bash
# Compares the x87 and the portable extended arithmetic on generated entries:
# conolux-calc --batch from build/ (x87) and from build-portable/ (portable)
# on the same lines, for the separators "." and ",". Any line whose texts or
# message differ is printed, with its entries, and the script fails.
#   bash scripts/compare-extended.sh [LINES_PER_SEPARATOR] [SEED]
# (defaults: 10000000, 1). Builds what is missing; takes a few minutes.
set -euo pipefail
cd "$(dirname "$0")/.."
lines=${1:-10000000}
seed=${2:-1}

if [[ ! -x build/cli/conolux-calc ]]; then
  cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
  cmake --build build -j"$(nproc)" --target conolux-calc
fi
cmake -S . -B build-portable -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCONOLUX_PORTABLE_EXTENDED=ON \
  -DCONOLUX_CALCULATOR_ONLY=ON -DCONOLUX_GUI=OFF >/dev/null
cmake --build build-portable -j"$(nproc)" --target conolux-calc >/dev/null
cmake --build build -j"$(nproc)" --target conolux-calc >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
g++ -O2 -std=c++20 -o "$work/entry_lines" tools/entry_lines.cpp

status=0
for separator in . ,; do
  "$work/entry_lines" "$lines" "$separator" "$seed" > "$work/in"
  start=$(date +%s)
  build/cli/conolux-calc --batch --separator "$separator" < "$work/in" > "$work/x87"
  middle=$(date +%s)
  build-portable/cli/conolux-calc --batch --separator "$separator" < "$work/in" > "$work/portable"
  end=$(date +%s)
  echo "separator '$separator': $lines lines (x87 $((middle - start)) s, portable $((end - middle)) s)"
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
    }' "$work/x87" | sort -k1,1 -s
  if cmp -s "$work/x87" "$work/portable"; then
    echo "  identical"
  else
    status=1
    paste -d'\n' "$work/in" "$work/x87" "$work/portable" | awk -v shown=10 '
      NR % 3 == 1 { entries = $0; next }
      NR % 3 == 2 { x87 = $0; next }
      $0 != x87 {
        if (++count <= shown) printf "  line %d: %s\n    x87:      %s\n    portable: %s\n", NR / 3, entries, x87, $0
      }
      END { printf "  DIFFERENT on %d lines\n", count }'
  fi
done
exit $status
