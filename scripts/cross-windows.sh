#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the calculator, conolux-calc and their tests as 64-bit Windows
# programs with Debian's MinGW cross compiler, runs the tests under wine, and
# compares conolux-calc --batch on generated lines with the Linux x86-64
# build's output. Two Windows builds:
#   build-windows           long double, which MinGW keeps in the x87 format:
#                           the fast path, as on Linux
#   build-windows-portable  the portable extended type forced on, on GMP and
#                           MPFR built here from Debian's own sources
#   bash scripts/cross-windows.sh [LINES]        (default 1000000 per separator)
# Leaves build-windows/cli/conolux-calc.exe and
# build-windows-portable/cli/conolux-calc.exe; run them with
#   build-windows/wine build-windows/cli/conolux-calc.exe 50 38 4
# The programs are linked statically: the .exe alone runs on Windows.
# Needs root for the packages the first time, and the Debian mirror once to
# fetch the GMP and MPFR sources (kept in build-windows-portable/deps).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
lines=${1:-1000000}

if [[ ! $lines =~ ^[0-9]+$ ]]; then
  echo "usage: cross-windows.sh [LINES]" >&2
  exit 2
fi
bash scripts/deps.sh cross-windows

seconds() { date +%s; }
start=$(seconds)
mkdir -p build-windows build-windows-portable

# wine, with a prefix of its own inside the build folder and without its
# debugging chatter or its offers to install .NET and a browser engine.
wine_binary=$(command -v wine64 || echo /usr/lib/wine/wine64)
wine=$root/build-windows/wine
cat > "$wine" <<EOF
#!/bin/sh
export WINEPREFIX='$root/build-windows/wine-prefix' WINEDEBUG=-all WINEDLLOVERRIDES='mscoree,mshtml='
exec '$wine_binary' "\$@"
EOF
chmod +x "$wine"
"$wine" cmd /c exit 0 >/dev/null 2>&1 || true  # creates the prefix on the first run
# One wine server for the whole run, rather than one started and stopped
# with each of the tests' hundreds of program starts.
wineserver_binary=$(command -v wineserver || echo /usr/lib/wine/wineserver64)
# (It refuses when one already runs, which serves as well.)
WINEPREFIX=$root/build-windows/wine-prefix "$wineserver_binary" -p 2>/dev/null || true
trap 'WINEPREFIX=$root/build-windows/wine-prefix "$wineserver_binary" -k' EXIT

deps=$root/build-windows/deps/prefix
portable_deps=$root/build-windows-portable/deps/prefix
# The Windows libraries built here, and wine to run the programs with.
cross=(-DCMAKE_TOOLCHAIN_FILE="$root/cmake/x86_64-w64-mingw32.cmake"
  -DCONOLUX_MINGW_PREFIXES="$deps;$portable_deps" -DCMAKE_CROSSCOMPILING_EMULATOR="$wine")

if [[ ! -f $deps/lib/libgtest.a ]]; then
  echo "== GoogleTest for Windows, from /usr/src/googletest"
  cmake -S /usr/src/googletest -B build-windows/deps/googletest "${cross[@]}" \
    -DCMAKE_BUILD_TYPE=Release -DBUILD_GMOCK=OFF \
    -DCMAKE_INSTALL_PREFIX="$deps" >/dev/null
  cmake --build build-windows/deps/googletest -j"$(nproc)" >/dev/null
  cmake --install build-windows/deps/googletest >/dev/null
fi

source scripts/lib/mingw_gmp_mpfr.sh
mingw_gmp_mpfr build-windows-portable/deps

for kind in x87 portable; do
  dir=build-windows
  [[ $kind == portable ]] && dir=build-windows-portable
  echo "== $dir: configure and build ($kind)"
  # The preset windows names the same prefixes and wine as $cross.
  cmake --preset windows -B "$dir" \
    -DCONOLUX_PORTABLE_EXTENDED="$([[ $kind == portable ]] && echo ON || echo OFF)" >/dev/null
  cmake --build "$dir" -j"$(nproc)" --target calc_tests conolux-calc
  file "$dir/cli/conolux-calc.exe"
  # conolux-calc's tests drive it through a POSIX shell: they are a Linux
  # program here, starting the Windows one under wine, and leave out what
  # Windows has not (FIFOs, file size limits, command lines over 32,767
  # characters).
  g++ -std=c++20 -O1 -o "$dir/cli/cli_tests-linux" cli/tests/cli_test.cpp \
    -DCONOLUX_CALC_BINARY="\"$root/$dir/cli/conolux-calc-emulated\"" -DCONOLUX_SOURCE_DIR="\"$root\"" \
    -DCONOLUX_CALC_FOR_WINDOWS \
    -lgtest -lgtest_main -pthread
done

status=0
for dir in build-windows build-windows-portable; do
  echo "== $dir: calculator tests under wine"
  t=$(seconds)
  "$wine" "$dir/calc/calc_tests.exe" --gtest_brief=1 || status=1
  echo "($(($(seconds) - t)) s)"
  echo "== $dir: conolux-calc tests, the .exe under wine"
  t=$(seconds)
  "$dir/cli/cli_tests-linux" --gtest_brief=1 || status=1
  echo "($(($(seconds) - t)) s)"
done

echo "== batch output against Linux x86-64 on $lines lines per separator"
bash scripts/compare-batch.sh "$lines" 7 build-windows/cli/conolux-calc-emulated \
  build-windows-portable/cli/conolux-calc-emulated || status=1
echo "== --lamp against Linux x86-64 on the lamp files"
bash scripts/compare-lamp.sh 40 7 build-windows/cli/conolux-calc-emulated \
  build-windows-portable/cli/conolux-calc-emulated || status=1
echo "== the room tools against Linux x86-64"
bash scripts/compare-room.sh 100 7 build-windows/cli/conolux-calc-emulated \
  build-windows-portable/cli/conolux-calc-emulated || status=1
echo "all done in $(($(seconds) - start)) s"
exit $status
