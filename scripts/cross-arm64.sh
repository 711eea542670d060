#!/usr/bin/env bash
# Builds the calculator, conolux-calc and their tests for ARM64 (Linux) with
# Debian's cross compiler, runs the tests under qemu, and compares
# conolux-calc --batch on generated lines with the x86-64 build's output.
# ARM64's long double is 128 bits wide, so this build takes the portable
# extended type on its own.
#   bash scripts/cross-arm64.sh [LINES]        (default 1000000)
# Leaves build-arm64/cli/conolux-calc; run it with
#   qemu-aarch64-static -L /usr/aarch64-linux-gnu build-arm64/cli/conolux-calc 50 38 4
# Needs root for the packages the first time (the cross compiler, qemu, and
# the arm64 MPFR, GMP and GoogleTest beside the native ones).
set -euo pipefail
cd "$(dirname "$0")/.."
lines=${1:-1000000}

missing=()
for p in g++-aarch64-linux-gnu qemu-user-static libmpfr-dev:arm64 libgmp-dev:arm64 \
  libgtest-dev:arm64; do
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
