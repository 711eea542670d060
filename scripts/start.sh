#!/usr/bin/env bash
# Installs what is missing, builds, and starts Conolux.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
bash scripts/build.sh
exec build/cli/conolux-calc 50 38 4
