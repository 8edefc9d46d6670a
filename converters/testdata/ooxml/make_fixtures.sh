#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the Office Open XML fixtures from the texts in sources/ with two writers, pandoc
# and LibreOffice; not run by the build. The expected outputs (*.expected.html) are
# written by the converter test with TESSALY_UPDATE_GOLDEN=1 and checked by hand.
set -euo pipefail
cd "$(dirname "$0")"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# pandoc writes Word and PowerPoint packages directly.
pandoc sources/german.md -o german.pandoc.docx
pandoc sources/english.md -o english.pandoc.docx
pandoc sources/slides.md -o slides.pandoc.pptx

# LibreOffice: the texts as OpenDocument first (made by pandoc), then saved by LibreOffice.
pandoc sources/german.md -o "$work/german.lo.odt"
pandoc sources/english.md -o "$work/english.lo.odt"
soffice --headless --convert-to docx --outdir "$work" "$work/german.lo.odt" "$work/english.lo.odt" >/dev/null
cp "$work/german.lo.docx" german.libreoffice.docx
cp "$work/english.lo.docx" english.libreoffice.docx
cp slides.pandoc.pptx "$work/slides.lo.pptx"
soffice --headless --convert-to odp --outdir "$work/odp" "$work/slides.lo.pptx" >/dev/null
soffice --headless --convert-to pptx --outdir "$work" "$work/odp/slides.lo.odp" >/dev/null
cp "$work/slides.lo.pptx" slides.libreoffice.pptx
# CSV import as UTF-8 (character set 76), comma separated.
cp sources/cities.csv "$work/cities.csv"
soffice --headless --infilter=CSV:44,34,76 --convert-to xlsx --outdir "$work" "$work/cities.csv" >/dev/null
cp "$work/cities.xlsx" cities.libreoffice.xlsx

# A Word copy of a sample document, for the windows' tests and screenshots on a .docx:
# the sample is ISO-8859-1 plain text, one paragraph per blank-line block.
iconv -f ISO-8859-1 -t UTF-8 ../../../samples/docs/de/fahrradreparatur.txt >"$work/fahrradreparatur.txt"
pandoc -f commonmark "$work/fahrradreparatur.txt" -o fahrradreparatur.pandoc.docx
