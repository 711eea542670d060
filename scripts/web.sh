#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the web edition: calc/ compiled to WebAssembly with Debian's
# emscripten, on the portable extended type over GMP and MPFR built here for
# wasm from Debian's own sources, and the page of web/ around it, with the
# window's picture, notes and documents copied or converted from assets/ and
# reference/.
#   bash scripts/web.sh           builds the site into build-web/, which holds
#                                 the site alone, and prints that folder as
#                                 the last line
#   bash scripts/web.sh --serve [PORT]
#                                 builds, then serves build-web/ on 127.0.0.1
#                                 only (on PORT, or any free port) and prints
#                                 the address; Ctrl+C stops it
#   bash scripts/web.sh --compare [LINES]
#                                 builds, then also conolux-calc compiled the
#                                 same way, and compares its --batch output,
#                                 run under node, with build/'s native
#                                 conolux-calc on LINES generated lines per
#                                 separator (default 1000000;
#                                 scripts/compare-batch.sh)
# Needs root for the packages the first time, and the Debian mirror once to
# fetch the GMP and MPFR sources.
# The build trees stay out of the site, which is copied to a server as it is:
# GMP and MPFR for wasm (20 to 50 minutes to build) in a cache that every
# checkout of the repository shares, a folder named after emscripten's and
# the sources' versions under $CONOLUX_WEB_CACHE (default
# ~/.cache/conolux-web); the module in build-web-module/ of this checkout,
# since it is built from this checkout's calc/ and web/.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

mode=build
port=0
lines=1000000
case ${1:-} in
  "") ;;
  --serve)
    mode=serve
    port=${2:-0}
    ;;
  --compare)
    mode=compare
    lines=${2:-$lines}
    ;;
  *) mode=usage ;;
esac
if [[ $mode == usage || ! $port =~ ^[0-9]+$ || ! $lines =~ ^[0-9]+$ || $# -gt 2 ||
  ($mode == build && $# -gt 0) ]]; then
  echo "usage: web.sh [--serve [PORT] | --compare [LINES]]" >&2
  exit 2
fi

# Everything but the last line goes to standard error, so that the folder
# printed last is all a caller has to read from standard output.
exec 3>&1 1>&2

bash scripts/deps.sh web
# Debian's emscripten runs its JavaScript tools with Debian's node modules
# (acorn); a node from elsewhere does not look there by itself.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
jobs=$(nproc)

out=$root/build-web
module=$root/build-web-module
source scripts/lib/debian_source.sh
# A new emscripten or a new GMP or MPFR from Debian gets a build of its own;
# "1" is the recipe below, raised when it changes what it builds.
key=$(for package in emscripten libgmp10 libmpfr6; do debian_source_of "$package"; echo; done |
  tr -c 'A-Za-z0-9.+\n' - | paste -sd _)
deps=${CONOLUX_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/conolux-web}/deps-1_$key
prefix=$deps/prefix
mkdir -p "$deps"
echo "== GMP and MPFR for WebAssembly in $deps"
# Two checkouts building at once: the second waits for the first's libraries.
exec 4>"$deps.lock"
flock 4

if [[ ! -f $prefix/lib/libmpfr.a ]]; then
  echo "== building them, from Debian's sources"
  folders=$(debian_source "$deps" libgmp10 libmpfr6)
  { read -r gmp_src; read -r mpfr_src; } <<<"$folders"
  rm -rf "$deps/gmp-build" "$deps/mpfr-build"
  mkdir -p "$deps/gmp-build" "$deps/mpfr-build"
  # Debian's GMP source leaves out the manual; a Makefile that does nothing
  # stands in for the manual's (as in scripts/cross-windows.sh).
  if [[ ! -e $gmp_src/doc/Makefile.in ]]; then
    mkdir -p "$gmp_src/doc"
    printf 'all:\n.DEFAULT:\n\t@:\n' > "$gmp_src/doc/Makefile.in"
  fi
  # The portable extended type keeps a 64-bit significand in one limb, and a
  # long is 32 bits on wasm32: limb_standard asks GMP's configure for a
  # long long limb, as it chooses itself for 64-bit Windows. Plain C, no
  # assembly; the tables GMP generates while building come from the build
  # machine's own compiler.
  flags="-O2 -ffp-contract=off"
  (cd "$deps/gmp-build" &&
    limb_standard=longlong CC_FOR_BUILD=gcc emconfigure "$gmp_src/configure" \
      --host=none --disable-assembly --prefix="$prefix" \
      --enable-static --disable-shared --disable-cxx CFLAGS="$flags" >configure.log 2>&1 &&
    emmake make -j"$jobs" >make.log 2>&1 && emmake make install >install.log 2>&1) || {
    echo "web.sh: GMP's build failed; see $deps/gmp-build/*.log" >&2
    exit 1
  }
  grep -q 'define GMP_LIMB_BITS *64' "$prefix/include/gmp.h" || {
    echo "web.sh: GMP was built with limbs other than 64 bits" >&2
    exit 1
  }
  (cd "$deps/mpfr-build" &&
    emconfigure "$mpfr_src/configure" --host=none --prefix="$prefix" \
      --enable-static --disable-shared --with-gmp="$prefix" \
      --disable-thread-safe CFLAGS="$flags" >configure.log 2>&1 &&
    emmake make -j"$jobs" >make.log 2>&1 && emmake make install >install.log 2>&1) || {
    echo "web.sh: MPFR's build failed; see $deps/mpfr-build/*.log" >&2
    exit 1
  }
fi
flock -u 4

echo "== the calculator's modules (calc/ and web/: the first visit's, the full one)"
# The calculation throws at its failure points: C++ exceptions on, in
# everything linked into the module, as WebAssembly's own exceptions rather
# than emscripten's JavaScript ones, which route every call that might throw
# through JavaScript (a calculation took about 1.6 times as long, and the
# module's script grew by 8 kB). -O3 rather than -Os: twice as quick for
# 1 kB more, compressed. No hardening flags: wasm has no return addresses
# in memory to protect and no relocations to make read-only.
mkdir -p "$module"
# The preset web holds the settings; emcmake adds emscripten's toolchain.
emcmake cmake --preset web -B "$module" -DMPFR_INCLUDE_DIR="$prefix/include" \
  -DMPFR_LIBRARY="$prefix/lib/libmpfr.a" -DGMP_LIBRARY="$prefix/lib/libgmp.a" >"$module/configure.log" 2>&1 || {
  echo "web.sh: configuring the module failed; see $module/configure.log" >&2
  exit 1
}
cmake --build "$module" -j"$jobs" --target conolux-web conolux-web-full

echo "== the page"
# Made afresh, so that nothing of an earlier build or layout stays in it.
rm -rf "$out"
mkdir -p "$out"
site_files=(conolux.js conolux.wasm conolux-full.js conolux-full.wasm calculator.js files.js index.html page.js lamp.js manifest.webmanifest
  lamp.jpg lamp@2x.jpg lamp@3x.jpg room.js room.css lux.tsv)
mkdir -p "$out/reference" "$out/icon"
cp "$module/web/conolux.js" "$module/web/conolux.wasm" "$module/web/conolux-full.js" \
  "$module/web/conolux-full.wasm" "$out/"
cp web/calculator.js web/files.js web/page.js web/lamp.js web/manifest.webmanifest "$out/"
# The room tools' panels, with the reference's table of lux for "Local".
cp web/room.js web/room.css reference/src/lux.tsv "$out/"
cp assets/lamp.jpg assets/lamp@2x.jpg assets/lamp@3x.jpg "$out/"
cp assets/icon/conolux.svg assets/icon/conolux-*.png "$out/icon/"
for icon in "$out"/icon/*; do site_files+=("icon/${icon##*/}"); done
documents=$(python3 web/make_page.py "$root" web/index.html "$out/index.html")
while read -r document; do
  cp "reference/$document" "$out/reference/"
  site_files+=("reference/$document")
done <<<"$documents"

echo "== the modules under node, through the page's bridge"
node web/check_module.js "$out"
echo "== the room tools under node, through the panels' bridge"
node web/check_room.js "$out"

# The service worker keeps exactly this build's files, under a version
# drawn from their contents.
version=$(cd "$out" && cat "${site_files[@]}" | sha256sum | cut -c1-16)
list=$(printf '"%s",' ./ "${site_files[@]}")
sed -e "s|@VERSION@|$version|" -e "s|@FILES@|[${list%,}]|" web/sw.js > "$out/sw.js"

# The folder is the site and nothing else: every file in it is one the
# service worker keeps, or the worker itself.
stray=$(cd "$out" && find . -type f ! -name sw.js | sed 's|^\./||' | sort |
  comm -23 - <(printf '%s\n' "${site_files[@]}" | sort))
if [[ -n $stray ]]; then
  echo "web.sh: files in $out that are no part of the site: $stray" >&2
  exit 1
fi

case $mode in
  serve)
    echo "$out"
    exec python3 web/serve.py "$out" "$port" >&3
    ;;
  compare)
    echo "== conolux-calc under node against build/'s, $lines lines per separator"
    cmake --build "$module" -j"$jobs" --target conolux-calc
    # Node's own fetch cannot read a path, so the module reads its wasm
    # from the file system, as it does without fetch.
    printf '#!/bin/sh\nexec node --no-experimental-fetch %q "$@"\n' \
      "$module/cli/conolux-calc.js" > "$module/conolux-calc-node"
    chmod +x "$module/conolux-calc-node"
    bash scripts/compare-batch.sh "$lines" 7 "$module/conolux-calc-node"
    bash scripts/compare-lamp.sh 40 7 "$module/conolux-calc-node"
    echo "== the room tools under node against build/'s"
    bash scripts/compare-room.sh 100 7 "$module/conolux-calc-node"
    ;;
esac
echo "$out" >&3
