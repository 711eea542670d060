#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Configures and builds Conolux in build/ (Release with debug info).
# Usage: build.sh [cmake -D options...] [--target NAME...]
# Options before --target go to the configure step; without --target it builds
# everything the configuration enables.
set -euo pipefail
cd "$(dirname "$0")/.."
configure=()
while (($#)) && [[ $1 != --target ]]; do configure+=("$1"); shift; done
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo "${configure[@]}"
cmake --build build -j"$(nproc)" "$@"
