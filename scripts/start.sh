#!/usr/bin/env bash
# Installs what is missing, builds, and opens the Conolux window. The program
# reads its notes and documents from the current folder, so it starts in
# reference/.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
bash scripts/build.sh
cd reference
exec ../build/app/conolux
