#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Configures and builds Conolux in build/ (Release with debug info).
# Usage: build.sh [PRESET] [--target NAME...]
# PRESET is one of CMakePresets.json's two configurations of build/:
# default (the programs alone) or tests (everything, with the tests and the
# benchmarks). Without one, build/ is built as it was last configured, and a
# new build/ as default. Without --target it builds everything the
# configuration enables.
set -euo pipefail
cd "$(dirname "$0")/.."
preset=
if (($#)) && [[ $1 != --target ]]; then
  preset=$1
  shift
fi
if [[ -z $preset && ! -f build/CMakeCache.txt ]]; then
  preset=default
fi
if [[ -n $preset ]]; then
  cmake --preset "$preset"
fi
cmake --build build -j"$(nproc)" "$@"
