#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the OpenDocument fixtures from the texts beside this script, by two writers where
# both can write the format: pandoc (odt) and LibreOffice (odt, ods, odp). Run by hand;
# the results are committed, so neither the build nor the tests need either program.
#   bericht.md, notes.md   -> *.pandoc.odt (pandoc), *.libreoffice.odt (pandoc's docx
#                             opened and saved by LibreOffice)
#   vortrag.md             -> vortrag.libreoffice.odp (pandoc's pptx, with speaker notes,
#                             saved by LibreOffice)
#   tabelle.csv            -> tabelle.libreoffice.ods
#   features.fodt          -> features.libreoffice.odt: spaces, tab, line break, a tracked
#                             deletion, a footnote, header and footer, as LibreOffice
#                             writes them
# The expected converter output (*.expected.html) is written by the golden test when
# TESSALY_UPDATE_GOLDEN=1 is set; review the difference before committing it.
set -euo pipefail
cd "$(dirname "$0")"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
soffice() {
  command soffice -env:UserInstallation="file://$work/profile" --headless "$@" >/dev/null
}

for name in bericht notes; do
  pandoc "$name.md" -o "$name.pandoc.odt"
  pandoc "$name.md" -o "$work/$name.docx"
  soffice --convert-to odt --outdir "$work" "$work/$name.docx"
  mv "$work/$name.odt" "$name.libreoffice.odt"
done

pandoc vortrag.md -o "$work/vortrag.pptx"
soffice --convert-to odp --outdir "$work" "$work/vortrag.pptx"
mv "$work/vortrag.odp" vortrag.libreoffice.odp

# 44,34,76: comma separated, double quotes, UTF-8.
soffice --infilter=CSV:44,34,76 --convert-to ods --outdir "$work" tabelle.csv
mv "$work/tabelle.ods" tabelle.libreoffice.ods

soffice --convert-to odt --outdir "$work" features.fodt
mv "$work/features.odt" features.libreoffice.odt
