#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Every source file the repository tracks (C++, CMake, shell, Python) names
# its licence in an SPDX line near its top, so that a file copied out of the
# tree still says under what terms.
# Usage: licence_headers_test.sh SOURCE_DIR
set -euo pipefail
cd "$1"
if ! files=$(git ls-files 2>/dev/null); then
  echo "not a git checkout: nothing to check"
  exit 77
fi
missing=0
while IFS= read -r file; do
  case $file in
    *.cpp | *.h | *.py | *.sh | *.cmake | CMakeLists.txt | */CMakeLists.txt | .ci/run | app/conolux.sh.in) ;;
    *) continue ;;
  esac
  if ! head -n 3 "$file" | grep -q 'SPDX-License-Identifier: GPL-3.0-or-later'; then
    echo "FAIL $file: no 'SPDX-License-Identifier: GPL-3.0-or-later' line at its top"
    missing=$((missing + 1))
  fi
done <<<"$files"
((missing == 0)) || exit 1
echo "ok   every source file names its licence"
