#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the EPUB fixtures from reise.md by two writers: pandoc (reise.pandoc.epub) and
# LibreOffice (reise.libreoffice.epub, pandoc's odt exported by LibreOffice). Run by hand;
# the results are committed, so neither the build nor the tests need either program.
set -euo pipefail
cd "$(dirname "$0")"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

pandoc reise.md -o reise.pandoc.epub
pandoc reise.md -o "$work/reise.odt"
soffice -env:UserInstallation="file://$work/profile" --headless \
  --convert-to epub --outdir "$work" "$work/reise.odt" >/dev/null
mv "$work/reise.epub" reise.libreoffice.epub
