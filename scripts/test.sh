#!/usr/bin/env bash
# Installs what is missing, builds everything, and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh test
source scripts/user_build.sh
check_build_user
bash scripts/build.sh -DCONOLUX_TESTS=ON -DCONOLUX_BENCHMARKS=ON
ctest --test-dir build --output-on-failure -j"$(nproc)"
