#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the calculator, conolux-calc and their tests for ARM64 (Linux) with
# Debian's cross compiler, runs the tests under qemu, and compares
# conolux-calc --batch on generated lines with the x86-64 build's output.
# ARM64's long double is 128 bits wide, so this build takes the portable
# extended type on its own.
#   bash scripts/cross-arm64.sh [LINES]        (default 1000000)
# (scripts/cross-arm64-window.sh builds and starts the window instead.)
# Leaves build-arm64/cli/conolux-calc; run it with
#   qemu-aarch64-static -L /usr/aarch64-linux-gnu build-arm64/cli/conolux-calc 50 38 4
# Needs root for the packages the first time (the cross compiler, qemu, and
# the arm64 MPFR, GMP and GoogleTest beside the native ones).
set -euo pipefail
cd "$(dirname "$0")/.."
lines=${1:-1000000}
if [[ ! $lines =~ ^[0-9]+$ ]]; then
  echo "usage: cross-arm64.sh [LINES]" >&2
  exit 2
fi
bash scripts/deps.sh cross-arm64

run_arm64=(qemu-aarch64-static -L /usr/aarch64-linux-gnu)
cmake --preset arm64
cmake --build --preset arm64 -j"$(nproc)" --target calc_tests cli_tests conolux-calc
file build-arm64/cli/conolux-calc

echo "== calculator tests under qemu"
"${run_arm64[@]}" build-arm64/calc/calc_tests --gtest_brief=1
echo "== conolux-calc tests under qemu"
# They start conolux-calc through the shell; the build gave them a wrapper
# that runs it under qemu. Less the memory tests: they fork the test program,
# and under qemu the forked copy spun without end (and the peak it measured
# would be qemu's own).
"${run_arm64[@]}" build-arm64/cli/cli_tests --gtest_brief=1 \
  --gtest_filter=-ConoluxCalc.BatchMemoryStaysBoundedWhateverTheLine:ConoluxCalc.RoomRefusalsOfHugeRequestsStayBoundedInMemory

echo "== batch output against x86-64 on $lines lines per separator"
bash scripts/compare-batch.sh "$lines" 7 build-arm64/cli/conolux-calc-emulated
echo "== --lamp against x86-64 on the lamp files"
bash scripts/compare-lamp.sh 40 7 build-arm64/cli/conolux-calc-emulated
echo "== the room tools against x86-64"
bash scripts/compare-room.sh 100 7 build-arm64/cli/conolux-calc-emulated
