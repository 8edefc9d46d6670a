#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# End-to-end check of the converters as installed programs: installs the build into a
# scratch root (ROOT/DeskLore), then lets Tessaly-Preview summarize and `tessaly extract`
# list the sentences of one fixture of each converted format. Prints what they show;
# fails when a program fails or shows nothing.
#   converters/e2e.sh               BUILD_DIR selects the build folder (default build)
set -euo pipefail
cd "$(dirname "$0")/.."
buildDir=${BUILD_DIR:-build}
# Installing needs every installed program built, not only the ones used here.
cmake --build "$buildDir" -j2 >/dev/null
root=$(mktemp -d "${TMPDIR:-/tmp}/tessaly-converters-e2e.XXXXXX")
trap 'rm -rf "$root"' EXIT
cmake --install "$buildDir" --prefix "$root" >/dev/null
programs=$root/DeskLore
for program in tescvpdf tescvwrd tescvoox tescvodf tescvepub tescvrtf tescvmd tescvmail \
               Tessaly-Preview tessaly; do
  [ -x "$programs/$program" ] || { echo "missing $programs/$program" >&2; exit 1; }
done
# The profile file and the converters are found beside the programs.
unset TESSALY_ROOT
status=0
for fixture in german.pdf table.doc columns.pdf german.doc ooxml/german.pandoc.docx \
               odf/bericht.libreoffice.odt epub/reise.pandoc.epub rtf/libreoffice.rtf \
               markdown/source.md mail/python-german-qp.eml; do
  document=converters/testdata/$fixture
  echo "== Tessaly-Preview $fixture"
  summary=$("$programs/Tessaly-Preview" "$document" -n3 | iconv -f ISO-8859-1 -t UTF-8) || status=1
  echo "$summary"
  [ -n "$summary" ] || status=1
  echo "== tessaly extract $fixture (first 6 sentences)"
  sentences=$("$programs/tessaly" extract "$document" | iconv -f ISO-8859-1 -t UTF-8) || status=1
  echo "$sentences" | head -n 6
  echo "($(echo "$sentences" | grep -c .) sentences)"
  [ -n "$sentences" ] || status=1
done
exit $status
