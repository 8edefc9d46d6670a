#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Writes the RTF fixtures from the Markdown text in ../markdown/source.md with two
# writers: pandoc (pandoc.rtf) and LibreOffice Writer (libreoffice.rtf, from an
# OpenDocument copy that pandoc makes). Not run by CI; the outputs are committed.
set -euo pipefail
cd "$(dirname "$0")"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
pandoc ../markdown/source.md -f markdown -s -t rtf -o pandoc.rtf
pandoc ../markdown/source.md -f markdown -s -o "$work/source.odt"
soffice --headless -env:UserInstallation=file://"$work/profile" \
  --convert-to rtf --outdir "$work" "$work/source.odt" >/dev/null
cp "$work/source.rtf" libreoffice.rtf
