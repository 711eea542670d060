#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package conolux_<version>_amd64.deb from this tree (in
# build/, the program without its tests) and prints its path as the last line.
# Install it with: sudo apt install ./build/conolux_<version>_amd64.deb
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh package
source scripts/lib/build_user.sh
check_build_user
bash scripts/build.sh default
rm -f build/conolux_*.deb
(cd build && cpack -G DEB) >&2
ls "$PWD"/build/conolux_*_amd64.deb
