#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs conolux-calc --room, --aim and --grid of build/ (this machine's own
# build) and each PROGRAM on the same generated requests, for the
# separators "." and ",": rooms on and off the utilisation table, spots
# tilted up to the edge of closing, grids of cones and of three generated
# lamp files with their SVG plans, and now and then an entry with no answer.
# Compares the exit status, standard output, standard error and the plan's
# bytes of every request; prints the first that differ and fails when any
# does.
#   bash scripts/compare-room.sh REQUESTS_PER_MODE SEED PROGRAM...
# A PROGRAM is a conolux-calc, or a wrapper that runs one under an emulator
# (a cross build's cli/conolux-calc-emulated); it runs in a folder of its own
# and is given the lamp files and the plan by relative names. Builds
# build/'s conolux-calc first.
set -euo pipefail
cd "$(dirname "$0")/.."
if (($# < 3)) || [[ ! $1 =~ ^[0-9]+$ || ! $2 =~ ^[0-9]+$ ]]; then
  echo "usage: compare-room.sh REQUESTS_PER_MODE SEED PROGRAM..." >&2
  exit 2
fi
requests=$1
seed=$2
shift 2
programs=()
for program in "$@"; do
  [[ -x $program ]] || { echo "compare-room.sh: no program $program" >&2; exit 2; }
  programs+=("$(realpath "$program")")
done

bash scripts/build.sh --target conolux-calc >/dev/null
reference=$(realpath build/cli/conolux-calc)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The requests, one a line, each a list of words without blanks; and three
# lamp files: a rotational downlight, a linear luminaire wider across than
# along, and an asymmetric wall-washer lit on its C0 side only.
awk -v n="$requests" -v seed="$seed" -v dir="$work" '
  function r(lo, hi, d) { return sprintf("%." d "f", lo + (hi - lo) * rand()) }
  function i(lo, hi) { return int(lo + (hi - lo + 1) * rand()) }
  function sep(text) { if (comma) gsub(/\./, ",", text); return text }
  function lamp(name, planes, kind,    c, g, s) {
    s = "IESNA:LM-63-2002\nTILT=NONE\n1 -1 1 19 " planes " 1 2 0 0 0\n1 1 30\n"
    for (g = 0; g <= 90; g += 5) s = s g " "
    s = s "\n"
    for (c = 0; c < planes; c++) s = s (planes == 1 ? 0 : c * 360 / planes) " "
    s = s "\n"
    for (c = 0; c < planes; c++) {
      for (g = 0; g <= 90; g += 5) {
        if (kind == 1) v = 1000 * cos(g * 3.14159265 / 180)
        else if (kind == 2) v = 800 * cos(g * 3.14159265 / 180) * (1 - 0.3 * cos(4 * 3.14159265 * c / planes))
        else v = (c * 360 / planes < 90 || c * 360 / planes > 270) ? 600 * sin((g + 5) * 3.14159265 / 200) : 0
        s = s sprintf("%.3f ", v)
      }
      s = s "\n"
    }
    printf "%s", s > (dir "/" name)
  }
  BEGIN {
    srand(seed)
    lamp("downlight.ies", 1, 1); lamp("lineal.ies", 24, 2); lamp("banador.ies", 12, 3)
    for (k = 0; k < n; k++) {
      comma = k % 2
      s = comma ? "--separator , " : "--separator . "
      bad = rand() < 0.08 ? i(1, 3) : 0
      # The lumen method: K from about 0.3 to 12, on and off the table.
      line = s "--room " sep(r(2, 60, 2)) " " sep(r(2, 40, 2)) " " sep(r(2.2, 8, 2)) " " \
             (bad == 1 ? "0" : i(50, 1500)) " " sep(r(300, 20000, 1))
      if (rand() < 0.3) line = line " --work-plane " sep(r(0, 1.2, 2))
      if (rand() < 0.3) line = line " --mf " sep(r(0.5, 1, 2))
      if (rand() < 0.3) line = line " --uf " sep(r(0.3, 1, 3))
      print line
      # The aimed spot, up to the edge where the beam stops closing.
      angle = r(1, 120, 1); tilt = rand() < 0.2 ? 90 - angle / 2 - r(0, 0.5, 2) : r(0, 89, 2)
      print s "--aim " sep(r(10, 5000, 1)) " " sep(angle) " " sep(bad == 2 ? "-1" : r(0.2, 10, 3)) \
            " " sep(sprintf("%.2f", tilt))
      # The grid, of cones or of a lamp file, with its plan.
      line = s "--grid " sep(r(1.2, 40, 2)) " " sep(r(1.2, 30, 2)) " " sep(r(2.2, 8, 2)) " " \
             i(1, 12) " " (bad == 3 ? "0" : i(1, 12))
      pick = i(0, 3)
      if (pick == 0) line = line " " sep(r(100, 10000, 0)) " " sep(r(5, 170, 1))
      else line = line " --lamp " (pick == 1 ? "downlight.ies" : pick == 2 ? "lineal.ies" : "banador.ies")
      if (rand() < 0.5) line = line " --work-plane " sep(r(0, 1.5, 2))
      if (rand() < 0.5) line = line " --mf " sep(r(0.5, 1, 2))
      print line " --svg plano.svg"
    }
  }' > "$work/requests"

# Runs $1 on every request in its own folder $2; one record a request: the
# exit status, the checksum of the plan (or "-"), then standard output and
# standard error.
run_all() {
  local program=$1 dir=$2 status
  mkdir -p "$dir"
  cp "$work"/*.ies "$dir"/
  while read -r -a words; do
    rm -f "$dir/plano.svg"
    status=0
    (cd "$dir" && "$program" "${words[@]}" > out 2> err) || status=$?
    printf '== %s\nexit %s plan %s\n' "${words[*]}" "$status" \
      "$( [[ -f $dir/plano.svg ]] && sha256sum < "$dir/plano.svg" | cut -c1-16 || echo -)"
    cat "$dir/out" "$dir/err"
  done < "$work/requests"
}

start=$(date +%s)
run_all "$reference" "$work/reference" > "$work/expected"
echo "$(wc -l < "$work/requests") requests, $reference $(($(date +%s) - start)) s"
awk '/^exit 0 plan [0-9a-f]/ { plans++ } /^exit 0/ { answered++ } /^exit 1/ { refused++ }
  END { printf "  answered %d (plans %d), refused %d\n", answered, plans, refused }' "$work/expected"
status=0
n=0
for program in "${programs[@]}"; do
  n=$((n + 1))
  start=$(date +%s)
  run_all "$program" "$work/program$n" > "$work/got$n"
  took=$(($(date +%s) - start))
  if cmp -s "$work/expected" "$work/got$n"; then
    echo "  $program: identical ($took s)"
  else
    status=1
    echo "  $program: DIFFERENT ($took s); the first differences:"
    diff "$work/expected" "$work/got$n" | head -20 | sed 's/^/    /'
  fi
done
exit $status
