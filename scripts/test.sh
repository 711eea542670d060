#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds everything, and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh test
source scripts/lib/build_user.sh
check_build_user
bash scripts/build.sh tests
ctest --preset tests -j"$(nproc)"

# The portable extended-precision arithmetic, which machines without the x87
# format build, checked here too: the calculator and its tests only.
cmake --preset portable
cmake --build --preset portable -j"$(nproc)"
ctest --preset portable -j"$(nproc)"
