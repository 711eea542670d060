#!/usr/bin/env bash
# Regenerates the reference material in reference/ from the sources in this
# folder. Run it after editing a source and commit the generated files: the
# program and its tests need none of these tools.
#
# Needs (Debian 12; iconv and sed come with every installation):
#   apt-get install --no-install-recommends \
#     libreoffice-writer libreoffice-calc python3 fonts-liberation poppler-utils
set -euo pipefail

src=$(cd "$(dirname "$0")" && pwd)
out=$(dirname "$src")

# The notes panes show the files' bytes in the Windows ANSI code page, and
# are meant for Windows editors as well: Windows-1252 with CR LF line ends.
for notes in luxnecesa.txt equival.txt; do
  iconv -f UTF-8 -t WINDOWS-1252 "$src/$notes" | sed 's/$/\r/' > "$out/$notes"
done
