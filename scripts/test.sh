#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds everything, and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh test
source scripts/user_build.sh
check_build_user
bash scripts/build.sh -DCONOLUX_TESTS=ON -DCONOLUX_BENCHMARKS=ON
ctest --test-dir build --output-on-failure -j"$(nproc)"

# The portable extended-precision arithmetic, which machines without the x87
# format build, checked here too: the calculator and its tests only.
cmake -S . -B build-portable -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCONOLUX_PORTABLE_EXTENDED=ON \
  -DCONOLUX_CALCULATOR_ONLY=ON -DCONOLUX_GUI=OFF -DCONOLUX_TESTS=ON
cmake --build build-portable -j"$(nproc)"
ctest --test-dir build-portable --output-on-failure -j"$(nproc)"
