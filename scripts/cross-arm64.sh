#!/usr/bin/env bash
# Builds the calculator, conolux-calc and their tests for ARM64 (Linux) with
# Debian's cross compiler, runs the tests under qemu, and compares
# conolux-calc --batch on generated lines with the x86-64 build's output.
# ARM64's long double is 128 bits wide, so this build takes the portable
# extended type on its own.
#   bash scripts/cross-arm64.sh [LINES]        (default 1000000)
#   bash scripts/cross-arm64.sh --window       the window instead: builds it
#     against Debian's arm64 Qt (installed beside the amd64 one), starts it
#     once under qemu on a virtual display, presses Enter and saves the
#     picture as build-arm64-window/window.png
# Leaves build-arm64/cli/conolux-calc; run it with
#   qemu-aarch64-static -L /usr/aarch64-linux-gnu build-arm64/cli/conolux-calc 50 38 4
# Needs root for the packages the first time (the cross compiler, qemu, and
# the arm64 MPFR, GMP and GoogleTest beside the native ones).
set -euo pipefail
cd "$(dirname "$0")/.."
window=
if [[ ${1:-} == --window ]]; then
  window=1
  shift
fi
lines=${1:-1000000}

packages=(g++-aarch64-linux-gnu qemu-user-static libmpfr-dev:arm64 libgmp-dev:arm64)
if [[ -n $window ]]; then
  packages+=(qt6-base-dev:arm64 libgl-dev:arm64 xvfb x11-utils openbox xdotool imagemagick)
else
  packages+=(libgtest-dev:arm64)
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  if ! dpkg --print-foreign-architectures | grep -qx arm64; then
    dpkg --add-architecture arm64
  fi
  export DEBIAN_FRONTEND=noninteractive
  apt-get update
  apt-get install -y --no-install-recommends "${missing[@]}"
fi

if [[ -n $window ]]; then
  # The arm64 Qt and everything under it are Debian's multiarch libraries in
  # /usr/lib/aarch64-linux-gnu, and their loader is libc6:arm64's in /lib, so
  # qemu looks them up from / and not from the cross compiler's sysroot.
  # moc, rcc and uic are the amd64 ones (QT_HOST_PATH).
  out=$PWD/build-arm64-window
  mkdir -p "$out"
  cat > "$out/toolchain.cmake" <<'EOF'
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64-static -L /)
EOF
  cmake -S . -B "$out" -DCMAKE_TOOLCHAIN_FILE="$out/toolchain.cmake" \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCONOLUX_TESTS=OFF -DCONOLUX_BENCHMARKS=OFF \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DCMAKE_PREFIX_PATH=/usr/lib/aarch64-linux-gnu/cmake
  cmake --build "$out" -j"$(nproc)" --target conolux
  file "$out/app/conolux"

  source app/tests/virtual_display.sh
  pid= wm=
  trap '[[ -n $pid ]] && kill "$pid" 2>/dev/null; [[ -n $wm ]] && kill "$wm" 2>/dev/null;
        stop_virtual_display' EXIT
  start_virtual_display
  openbox 2>/dev/null &
  wm=$!
  cd reference
  qemu-aarch64-static -L / "$out/app/conolux" &
  pid=$!
  # Under emulation the window takes longer to show than wait_until's 10 s
  # allow on a busy machine; give it a minute.
  for ((tries = 0; tries < 600; tries++)); do
    xdotool search --onlyvisible --pid "$pid" >/dev/null 2>&1 && break
    kill -0 "$pid" 2>/dev/null || { echo "the arm64 window exited" >&2; exit 1; }
    sleep 0.1
  done
  shown=$(xdotool search --onlyvisible --pid "$pid" | head -1)
  [[ -n $shown ]] || { echo "the arm64 window did not show" >&2; exit 1; }
  sleep 1
  xdotool windowfocus --sync "$shown"
  xdotool key Return
  sleep 3
  import -window root "$out/window.png"
  echo "saved build-arm64-window/window.png (50 lm, 38 degrees, 4 m calculated)"
  exit 0
fi

run_arm64=(qemu-aarch64-static -L /usr/aarch64-linux-gnu)
toolchain=$PWD/build-arm64/toolchain.cmake
mkdir -p build-arm64
cat > "$toolchain" <<'EOF'
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64-static -L /usr/aarch64-linux-gnu)
EOF

cmake -S . -B build-arm64 -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCONOLUX_CALCULATOR_ONLY=ON -DCONOLUX_GUI=OFF -DCONOLUX_TESTS=ON
cmake --build build-arm64 -j"$(nproc)" --target calc_tests cli_tests conolux-calc
file build-arm64/cli/conolux-calc

echo "== calculator tests under qemu"
"${run_arm64[@]}" build-arm64/calc/calc_tests --gtest_brief=1
echo "== conolux-calc tests under qemu"
# They start conolux-calc through the shell; the build gave them a wrapper
# that runs it under qemu. Less the memory test: it forks the test program,
# and under qemu the forked copy spun without end (and the peak it measured
# would be qemu's own).
"${run_arm64[@]}" build-arm64/cli/cli_tests --gtest_brief=1 \
  --gtest_filter=-ConoluxCalc.BatchMemoryStaysBoundedWhateverTheLine

echo "== batch output against x86-64 on $lines lines per separator"
if [[ ! -x build/cli/conolux-calc ]]; then
  cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
  cmake --build build -j"$(nproc)" --target conolux-calc
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
g++ -O2 -std=c++20 -o "$work/entry_lines" tools/entry_lines.cpp
status=0
for separator in . ,; do
  "$work/entry_lines" "$lines" "$separator" 7 > "$work/in"
  build/cli/conolux-calc --batch --separator "$separator" < "$work/in" > "$work/x86-64"
  "${run_arm64[@]}" build-arm64/cli/conolux-calc --batch --separator "$separator" \
    < "$work/in" > "$work/arm64"
  if cmp "$work/x86-64" "$work/arm64"; then
    echo "separator '$separator': $lines lines, identical"
  else
    echo "separator '$separator': DIFFERENT"
    status=1
  fi
done
exit $status
