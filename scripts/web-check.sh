#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks the web edition in Debian's headless Chromium and Firefox ESR,
# driven by puppeteer-core (web/tests/): builds the page (scripts/web.sh) and
# conolux-calc, serves the page on 127.0.0.1, runs every check in both
# browsers, prints each with its result and the figures measured, and exits
# non-zero when a check fails.
#   bash scripts/web-check.sh [--only TEXT] [--browsers chromium,firefox] [--lines N] [--seed N]
# --only runs the checks whose name holds TEXT, and measures nothing;
# --lines and --seed choose the generated lines per separator (10,000 from
# seed 1 by default). Then, unless --only is given or names it, what Orca
# speaks on the page in Firefox ESR (scripts/orca-web-check.sh). The
# screenshots, the generated lines with conolux-calc's answers,
# figures.json and Orca's speech stay in build-web-check/.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

only=
browsers=chromium,firefox
lines=10000
seed=1
while (($#)); do
  case $1 in
    --only) only=${2:?}; shift 2 ;;
    --browsers) browsers=${2:?}; shift 2 ;;
    --lines) lines=${2:?}; shift 2 ;;
    --seed) seed=${2:?}; shift 2 ;;
    *)
      echo "usage: web-check.sh [--only TEXT] [--browsers chromium,firefox] [--lines N] [--seed N]" >&2
      exit 2
      ;;
  esac
done

bash scripts/deps.sh web-check
out=$root/build-web-check
mkdir -p "$out"

echo "== conolux-calc and the line generator (build/)"
bash scripts/build.sh tests --target conolux-calc entry_lines calc_bench >"$out/build.log" 2>&1 || {
  tail -n 30 "$out/build.log" >&2
  exit 1
}
echo "== the page (scripts/web.sh)"
web=$(bash scripts/web.sh 2>"$out/web.log" | tail -n 1) || {
  tail -n 30 "$out/web.log" >&2
  exit 1
}

# The generated lines, and some that carry the characters a message must
# show escaped (backslash, control characters, line and paragraph
# separators, a byte-order mark), failures at the later steps, and entries
# the page's first module hands to the full one (web/check_module.js).
for separator in . ,; do
  name=$([[ $separator == . ]] && echo dot || echo comma)
  {
    build/tools/entry_lines "$lines" "$separator" "$seed"
    printf '%b\n' '5\\0\t38\t4' '5\x010\t38\t4' '50\t\x7f\t4' '50\t3\r8\t4' '50\t38\t4\x0b' \
      '50\t3\xe2\x80\xa88\t4' '50\t38\t\xe2\x80\xa94' '\xef\xbb\xbf50\t38\t4' '\xc2\x8550\t38\t4' \
      '50\t38\t1e-20' '1e30\t0.000001\t4' '50\t0\t4' '0\t0\t4' '50\t1.1e18\t4' '1e39\tabc\t4'
    printf '50\t%s\t4\n' 8.0041282e-08 2.66804268e-08 | tr . "$separator"
    printf '50\t90\t%s\n' 1.12837923 | tr . "$separator"
  } >"$out/lines-$name.txt"
  build/cli/conolux-calc --batch --separator "$separator" <"$out/lines-$name.txt" >"$out/expected-$name.txt"
done

echo "== puppeteer-core (web/tests/package-lock.json)"
# puppeteer-core never fetches a browser; the variable keeps it so should a
# later version try.
# A copy of the lock file that was installed tells whether it changed since.
stamp=web/tests/node_modules/.installed-lock.json
if ! cmp -s web/tests/package-lock.json "$stamp"; then
  (cd web/tests && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
  cp web/tests/package-lock.json "$stamp"
fi

# The server runs in its own process group, so that stopping it stops
# whatever scripts/web.sh started to serve.
setsid bash scripts/web.sh --serve >"$out/serve.log" 2>&1 &
server=$!
trap 'kill -- -"$server" 2>/dev/null || true' EXIT
address=
for _ in $(seq 600); do
  address=$(grep -o 'http://127\.0\.0\.1:[0-9]*[^ ]*' "$out/serve.log" | head -n 1 || true)
  port=${address#http://127.0.0.1:}
  port=${port%%/*}
  [[ -n $address ]] && (: </dev/tcp/127.0.0.1/"$port") 2>/dev/null && break
  kill -0 "$server" 2>/dev/null || { cat "$out/serve.log" >&2; exit 1; }
  sleep 0.5
done
[[ -n $address ]] || { echo "web-check.sh: the page was not served" >&2; exit 1; }
echo "== checks, the page served at $address"

# The figures only with every check: a run of a few checks is for a fault.
figures=()
[[ -z $only ]] && figures=(--figures "$out/figures.json")
status=0
PUPPETEER_SKIP_DOWNLOAD=1 node web/tests/run.mjs --url "$address" --root "$web" --work "$out" \
  --shots "$out/screenshots" --browsers "$browsers" --only "$only" "${figures[@]}" || status=$?

if [[ -z $only || orca == *"$only"* ]] && [[ ,$browsers, == *,firefox,* ]]; then
  echo "== orca: the page in Firefox ESR under the screen reader (scripts/orca-web-check.sh)"
  ORCA_CHECK_KEEP=$out/orca bash scripts/orca-web-check.sh "$web" || status=1
fi

if [[ -z $only ]]; then
  echo "== beside it, BM_Calculate of build/bench/calc_bench"
  build/bench/calc_bench --benchmark_filter='^BM_Calculate$' --benchmark_repetitions=3 \
    --benchmark_report_aggregates_only=true 2>/dev/null | grep BM_Calculate
fi
exit $status
