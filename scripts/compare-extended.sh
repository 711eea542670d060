#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Compares the x87 and the portable extended arithmetic on generated entries:
# conolux-calc --batch from build/ (x87) and from build-portable/ (portable)
# on the same lines, for the separators "." and ",": random lines of every
# kind (tools/entry_lines), then lines built to put the radius or the
# intensity on the edge between two singles, where the last bit of tan or
# cos decides the text (tools/rounding_entries); then --lamp on the same lamp
# files (scripts/compare-lamp.sh) and the room tools, --room, --aim and
# --grid with their plans (scripts/compare-room.sh). Any line whose texts
# or message differ is printed, with its entries, and the script fails.
#   bash scripts/compare-extended.sh [LINES_PER_SEPARATOR] [SEED] [EDGE_LINES_PER_SEPARATOR]
#                                    [ROOM_REQUESTS_PER_MODE]
# (defaults: 10000000, 1, 100000, 500). Builds what is missing; takes a few
# minutes.
set -euo pipefail
cd "$(dirname "$0")/.."
lines=${1:-10000000}
seed=${2:-1}
edge_lines=${3:-100000}
room_requests=${4:-500}

cmake --preset portable >/dev/null
cmake --build --preset portable -j"$(nproc)" --target conolux-calc >/dev/null
status=0
bash scripts/compare-batch.sh "$lines" "$seed" build-portable/cli/conolux-calc || status=1
bash scripts/compare-batch.sh --generator rounding_entries "$edge_lines" "$seed" \
  build-portable/cli/conolux-calc || status=1
bash scripts/compare-lamp.sh 40 "$seed" build-portable/cli/conolux-calc || status=1
bash scripts/compare-room.sh "$room_requests" "$seed" build-portable/cli/conolux-calc || status=1
exit $status
