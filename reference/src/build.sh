#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Regenerates the reference material in reference/ from the sources in this
# folder. Run it after editing a source and commit the generated files: the
# program and its tests need none of these tools.
#
# Needs (Debian 12; iconv and sed come with every installation), which
# `bash scripts/deps.sh reference` installs:
#   libreoffice-writer libreoffice-calc python3 fonts-liberation poppler-utils
set -euo pipefail

src=$(cd "$(dirname "$0")" && pwd)
out=$(dirname "$src")

# The notes panes show the files' bytes in the Windows ANSI code page, and
# are meant for Windows editors as well: Windows-1252 with CR LF line ends.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The lux pane's values come from the one lux table, like the documents'.
python3 "$src/notas.py" "$src/luxnecesa.txt" "$src/lux.tsv" "$work/luxnecesa.txt"
cp "$src/equival.txt" "$work/equival.txt"
for notes in luxnecesa.txt equival.txt; do
  iconv -f UTF-8 -t WINDOWS-1252 "$work/$notes" | sed 's/$/\r/' > "$out/$notes"
done

python3 "$src/figuras.py" "$work/figuras"
for note in "$src"/documentos/*.txt; do
  name=$(basename "$note" .txt)
  python3 "$src/apunte.py" "$note" "$work/figuras" "$src/ejemplos.tsv" "$src/lux.tsv" "$work/$name.fodt" \
    "$src/ordenes.tsv"
done
# PDF/A-2b: every font embedded, so the documents look the same everywhere.
soffice --headless -env:UserInstallation="file://$work/perfil" \
  --convert-to 'pdf:writer_pdf_Export:{"SelectPdfVersion":{"type":"long","value":"2"}}' \
  --outdir "$work/pdf" "$work"/*.fodt > /dev/null
python3 "$src/metadatos.py" es-ES "$work"/pdf/*.pdf
cp "$work"/pdf/*.pdf "$out/"

# The worksheet goes out in the legacy Excel 97-2003 binary format, which
# every spreadsheet program opens; the formulas stay live.
soffice --headless -env:UserInstallation="file://$work/perfil" \
  --convert-to 'xls:MS Excel 97' --outdir "$work/xls" "$src/Dravelin.fods" > /dev/null
cp "$work/xls/Dravelin.xls" "$out/"
