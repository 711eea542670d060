#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what building and running need, builds the program alone, and opens
# the Conolux window. The program reads its notes and documents from the
# current folder, so it starts in reference/.
set -euo pipefail
cd "$(dirname "$0")/.."

# Say it now, not after minutes of installing and building.
if [[ -z ${DISPLAY:-}${WAYLAND_DISPLAY:-}${QT_QPA_PLATFORM:-} ]]; then
  cat >&2 <<'EOF2'
No display to show the window on (neither DISPLAY nor WAYLAND_DISPLAY is set).
Start it from a desktop session, or on a virtual display (package xvfb):

    xvfb-run -a bash scripts/start.sh

or build everything and save a picture of the window in build/screenshot.png:

    bash scripts/test.sh && bash scripts/screenshot.sh

EOF2
  exit 1
fi

bash scripts/deps.sh run
source scripts/lib/build_user.sh
check_build_user
bash scripts/build.sh default --target conolux
cd reference
exec ../build/app/conolux
