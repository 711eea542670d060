#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The fuzz target builds with clang both with and without the sanitizers, and
# so does everything else the same configuration builds (conolux-calc links
# the plain library, not the instrumented copy). Without the sanitizers is the
# quick one, so that is the one this test configures; then it runs the target
# over its seed inputs.
#   build_test.sh SOURCE_DIR WORK_DIR
set -euo pipefail
source_dir=$1
work=$2
rm -rf "$work"
(cd "$source_dir" && cmake --preset fuzz -B "$work" -DCONOLUX_SANITIZE=OFF >/dev/null)
cmake --build "$work" -j2 >/dev/null
"$work/cli/conolux-calc" --separator . 50 38 4 | grep -qx 'lux: 9.129'
"$work/fuzz/calc_fuzz" -runs=0 "$source_dir/fuzz/corpus" 2>&1 | grep -q 'Done'
"$work/fuzz/lamp_fuzz" -runs=0 "$source_dir/fuzz/lamp_corpus" 2>&1 | grep -q 'Done'
rm -rf "$work"
echo "fuzz target and conolux-calc build without the sanitizers"
