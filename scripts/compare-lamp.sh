#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs conolux-calc --lamp of build/ (this machine's own build) and each
# PROGRAM on the same lamp files, for the separators "." and ",": the
# samples in lamp/examples/ and FILES generated ones (IES and EULUMDAT, every
# symmetry, beams from a narrow spot to a batwing, values written with 1 to
# 6 decimals), each alone, at a distance, as a chart and with its polar
# curve, and a few broken ones. Compares the exit status, standard output,
# standard error and the SVG's bytes of every request; prints the first
# that differ and fails when any does.
#   bash scripts/compare-lamp.sh FILES SEED PROGRAM...
# A PROGRAM is a conolux-calc, or a wrapper that runs one under an emulator
# (a cross build's cli/conolux-calc-emulated); it runs in a folder of its
# own and is given the files by relative names. Builds build/'s
# conolux-calc first.
set -euo pipefail
cd "$(dirname "$0")/.."
if (($# < 3)) || [[ ! $1 =~ ^[0-9]+$ || ! $2 =~ ^[0-9]+$ ]]; then
  echo "usage: compare-lamp.sh FILES SEED PROGRAM..." >&2
  exit 2
fi
files=$1
seed=$2
shift 2
programs=()
for program in "$@"; do
  [[ -x $program ]] || { echo "compare-lamp.sh: no program $program" >&2; exit 2; }
  programs+=("$(realpath "$program")")
done

bash scripts/build.sh --target conolux-calc >/dev/null
reference=$(realpath build/cli/conolux-calc)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/files"
cp lamp/examples/* "$work/files/"

# The generated files. The numbers are written once, here, so every
# program reads the same bytes whatever awk's own cos gives.
awk -v n="$files" -v seed="$seed" -v dir="$work/files" '
  function shape(c, g, kind, p) {
    if (kind == 0) return cos(g * pi / 180) ^ p                      # a cos^p beam
    if (kind == 1) return cos(g * pi / 180) ^ (p * (1 + 0.6 * sin(c * pi / 180) ^ 2))
    if (kind == 2) return (0.4 + sin(g * pi / 180) ^ 2) * cos(g * pi / 180) ^ 1.2  # batwing
    return g < 60 ? 1 - g / 60 * (0.5 + 0.5 * cos(c * pi / 180)) : 0.01
  }
  function value(v, d) { return sprintf("%." d "f", v < 0 ? 0 : v) }
  BEGIN {
    srand(seed); pi = 3.14159265358979
    for (k = 0; k < n; k++) {
      kind = k % 4; p = 1 + int(40 * rand()); d = 1 + int(6 * rand()); peak = 50 + int(30000 * rand())
      step = (kind == 0 && p > 20) ? 0.5 : 2.5 + 2.5 * int(2 * rand())
      if (k % 2 == 0) {
        # IES: one plane, 0-90, 0-180 or 0-360 planes, gammas to 90 or 180.
        sym = kind == 0 ? 0 : 1 + int(3 * rand())
        top = rand() < 0.5 ? 90 : 180
        nplanes = sym == 0 ? 1 : sym == 1 ? 7 : sym == 2 ? 13 : 25
        last = sym == 0 ? 0 : sym == 1 ? 90 : sym == 2 ? 180 : 360
        ng = int(top / step) + 1
        f = dir "/g" k ".ies"
        printf "IESNA:LM-63-%s\r\n[LUMINAIRE] generada %d\r\nTILT=NONE\r\n", (rand() < 0.5 ? "2002" : "1995"), k > f
        printf "1 -1 %s %d %d 1 2 0 0 0\r\n0.95 1 30\r\n", value(0.5 + rand(), 3), ng, nplanes > f
        for (i = 0; i < ng; i++) printf "%s%s", i * step, (i % 9 == 8 ? "\r\n" : " ") > f
        printf "\r\n" > f
        for (j = 0; j < nplanes; j++) printf "%s ", (nplanes == 1 ? 0 : j * last / (nplanes - 1)) > f
        printf "\r\n" > f
        for (j = 0; j < nplanes; j++) {
          c = nplanes == 1 ? 0 : j * last / (nplanes - 1)
          for (i = 0; i < ng; i++) {
            g = i * step
            printf "%s%s", value(g > 90 ? peak * 0.02 * rand() : peak * shape(c, g, kind, p), d), (i % 9 == 8 ? "\r\n" : " ") > f
          }
          printf "\r\n" > f
        }
        close(f)
      } else {
        # EULUMDAT: 24 planes, gammas 0-180, every symmetry.
        sym = kind == 0 ? 1 : int(5 * rand()); if (sym == 1 && kind != 0) sym = 0
        ng = int(180 / step) + 1
        f = dir "/g" k ".ldt"
        printf "Conolux\n1\n%d\n24\n15\n%d\n%s\ninforme\ngenerada %d\n1\ng.ldt\n2026\n", sym, ng, step, k > f
        for (i = 0; i < 9; i++) printf "0\n" > f
        printf "100\n%s\n%s\n0\n1\n%d\nLED\n%s\n3000\n80\n20\n", value(60 + 40 * rand(), 1), value(0.8 + 0.4 * rand(), 2), (rand() < 0.5 ? 1 : -1), value(200 + 20000 * rand(), 1) > f
        for (i = 0; i < 10; i++) printf "0.5\n" > f
        for (j = 0; j < 24; j++) printf "%d\n", j * 15 > f
        for (i = 0; i < ng; i++) printf "%s\n", i * step > f
        first = sym == 3 ? 6 : 0; lastp = sym == 0 ? 23 : sym == 1 ? 0 : sym == 2 ? 12 : sym == 3 ? 18 : 6
        for (j = first; j <= lastp; j++)
          for (i = 0; i < ng; i++) {
            g = i * step
            printf "%s\n", value(g > 90 ? 5 * rand() : 400 * shape(j * 15, g, kind, p), d) > f
          }
        close(f)
      }
    }
  }'
# Broken ones: every program must refuse them with the same words.
printf 'IESNA:LM-63-2002\nTILT=NONE\n1 -1 1 3 1 1 2 0 0 0\n1 1 1\n0 45 90\n0\n10 diez 0\n' > "$work/files/word.ies"
printf 'IESNA:LM-63-2002\nTILT=NONE\n1 -1 1 1000000000 1 1 2 0 0 0\n1 1 1\n' > "$work/files/huge_count.ies"
head -c 300 lamp/examples/downlight.ldt > "$work/files/cut.ldt"
: > "$work/files/empty.ldt"

# The requests, one a line, run in a folder with the files.
for f in "$work"/files/*; do
  name=files/$(basename "$f")
  for separator in . ,; do
    distance=2.5
    [[ $separator == , ]] && distance=2,5
    echo "--separator $separator --lamp $name"
    echo "--separator $separator --lamp $name $distance --polar polar.svg"
    echo "--separator $separator --lamp $name --chart --to 4"
  done
done > "$work/requests"

# Runs $1 on every request in the folder $2; one record per request.
run_all() {
  local program=$1 dir=$2 k=0 status
  mkdir -p "$dir"
  ln -s "$work/files" "$dir/files"
  while read -r -a words; do
    k=$((k + 1))
    rm -f "$dir/polar.svg"
    status=0
    (cd "$dir" && "$program" "${words[@]}" > out 2> err) || status=$?
    {
      echo "== request $k: ${words[*]}"
      echo "exit $status"
      cat "$dir/out" "$dir/err"
      if [[ -f $dir/polar.svg ]]; then md5sum < "$dir/polar.svg"; fi
    } >> "$dir/record"
  done < "$work/requests"
}

run_all "$reference" "$work/reference"
echo "$(wc -l < "$work/requests") requests on $(ls "$work/files" | wc -l) files;" \
  "$(grep -c '^exit 0' "$work/reference/record") answered"
status=0
i=0
for program in "${programs[@]}"; do
  i=$((i + 1))
  run_all "$program" "$work/p$i"
  if cmp -s "$work/reference/record" "$work/p$i/record"; then
    echo "  $program: identical"
  else
    echo "  $program: DIFFERENT"
    diff "$work/reference/record" "$work/p$i/record" | head -20
    status=1
  fi
done
exit $status
