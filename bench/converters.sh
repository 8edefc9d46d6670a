#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Converter benchmark, every comparison on the same file in the same run:
# - tescvpdf beside pdftotext (pages per second, a 100-page PDF) and tescvwrd beside
#   antiword (MB per second, a 3 MB Word 97-2003 document made by LibreOffice): the best
#   of ROUNDS runs as wall-clock and CPU time (user + system; steadier on a shared
#   machine) and the speed ratios baseline / ours (tescvpdf's target: at least 1.0);
# - the peak memory of tescvpdf beside pdftotext's on generated PDFs of 10, 50 and 100
#   MB, as ratios ours / baseline (target: at most 1.5, the same for all three sizes);
# - for each document format of the other converters, `tessaly extract` of one long text
#   in that format beside `tessaly extract` of the same text as HTML (pandoc's): the
#   whole path a user waits for, conversion and reading, best of ROUNDS in CPU time
#   (the converter's included), as the ratio format / HTML (target: at most 2).
# Installs what is missing (poppler-utils, antiword, GNU time, bc, pandoc, LibreOffice
# Writer, Calc and Impress to make the inputs) and builds the programs (release).
#   bench/converters.sh [ROUNDS]          everything, default 5 rounds
#   bench/converters.sh pdf [ROUNDS]      PDF and Word only: speed and peak memory
#   bench/converters.sh memory            only the peak memory comparison
#   bench/converters.sh formats [ROUNDS]  only the formats beside HTML
# BUILD_DIR selects the build folder (default build-bench); FORMATS a subset of the
# formats (default: docx xlsx pptx odt ods odp rtf epub md eml mbox).
set -euo pipefail
cd "$(dirname "$0")/.."
mode=all
case ${1:-} in pdf | memory | formats) mode=$1; shift ;; esac
rounds=${1:-5}
buildDir=${BUILD_DIR:-build-bench}
formats=${FORMATS:-docx xlsx pptx odt ods odp rtf epub md eml mbox}

# The converter program that reads each format (textextract's table has the same rows).
declare -A converterOf=(
  [docx]=tescvoox [xlsx]=tescvoox [pptx]=tescvoox
  [odt]=tescvodf [ods]=tescvodf [odp]=tescvodf
  [rtf]=tescvrtf [epub]=tescvepub [md]=tescvmd [eml]=tescvmail [mbox]=tescvmail)

missing=()
command -v pdftotext >/dev/null || missing+=(poppler-utils)
command -v bc >/dev/null || missing+=(bc)
[ -x /usr/bin/time ] || missing+=(time)
if [ "$mode" != memory ]; then
  command -v soffice >/dev/null || missing+=(libreoffice-writer-nogui)
fi
if [ "$mode" = all ] || [ "$mode" = pdf ]; then
  command -v antiword >/dev/null || missing+=(antiword)
fi
if [ "$mode" = all ] || [ "$mode" = formats ]; then
  command -v pandoc >/dev/null || missing+=(pandoc)
  [ -e /usr/lib/libreoffice/program/libscfiltlo.so ] || missing+=(libreoffice-calc-nogui)
  [ -e /usr/lib/libreoffice/program/libslideshowlo.so ] || missing+=(libreoffice-impress-nogui)
fi
if [ ${#missing[@]} -gt 0 ]; then
  echo "installing ${missing[*]}" >&2
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
if [ ! -f "$buildDir/CMakeCache.txt" ]; then
  cmake -S . -B "$buildDir" -DCMAKE_BUILD_TYPE=Release -DTESSALY_TESTS=OFF -DTESSALY_GUI=OFF >/dev/null
fi
targets=(tescvpdf converters_makeinputs)
if [ "$mode" = all ] || [ "$mode" = pdf ]; then targets+=(tescvwrd); fi
if [ "$mode" = all ] || [ "$mode" = formats ]; then
  targets+=(tessaly)
  for format in $formats; do
    converter=${converterOf[$format]:-}
    [ -n "$converter" ] || { echo "unknown format $format" >&2; exit 2; }
    [[ " ${targets[*]} " == *" $converter "* ]] || targets+=("$converter")
  done
fi
cmake --build "$buildDir" -j2 --target "${targets[@]}" >/dev/null
tescvpdf=$PWD/$buildDir/converters/tescvpdf
tescvwrd=$PWD/$buildDir/converters/tescvwrd

# Inputs are made once and kept in the build folder: LibreOffice needs minutes for the .doc.
inputs=$PWD/$buildDir/converters-bench-inputs
mkdir -p "$inputs"
if [ ! -f "$inputs/pages100.pdf" ] || [ ! -f "$inputs/pdf100mb.pdf" ] || [ ! -f "$inputs/prose.md" ]; then
  "$buildDir/bench/converters_makeinputs" "$inputs"
fi
office() {  # office ARGS...: LibreOffice without a window, with its own profile
  soffice --headless "-env:UserInstallation=file://$inputs/profile" "$@" >/dev/null 2>&1
}
if { [ "$mode" = all ] || [ "$mode" = pdf ]; } && [ ! -f "$inputs/large.doc" ]; then
  echo "making large.doc with LibreOffice (once)" >&2
  office --convert-to 'doc:MS Word 97' --outdir "$inputs" "$inputs/large.txt"
fi
work=$(mktemp -d "${TMPDIR:-/tmp}/tessaly-converters-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT

# best COMMAND...: runs COMMAND rounds times; prints "wall cpu" of the fastest run. The
# CPU time includes the child processes (a converter that tessaly starts).
best() {
  local bestWall="" bestCpu="" line wall user sys cpu
  for ((i = 0; i < rounds; i++)); do
    line=$( { TIMEFORMAT='%R %U %S'; time "$@" >/dev/null 2>&1; } 2>&1 )
    read -r wall user sys <<<"$line"
    cpu=$(echo "$user + $sys" | bc -l)
    if [ -z "$bestWall" ] || (( $(echo "$wall < $bestWall" | bc -l) )); then bestWall=$wall; fi
    if [ -z "$bestCpu" ] || (( $(echo "$cpu < $bestCpu" | bc -l) )); then bestCpu=$cpu; fi
  done
  echo "$bestWall $bestCpu"
}
rate() { echo "scale=2; $1 / ($2 + 0.0005)" | bc -l; }
ratio() { echo "scale=2; ($1 + 0.0005) / ($2 + 0.0005)" | bc -l; }

# peakKb COMMAND...: the peak resident memory of one run of COMMAND in kB.
peakKb() {
  /usr/bin/time -f %M -o "$work/peak" "$@" >/dev/null 2>&1
  cat "$work/peak"
}

memoryComparison() {
  echo "== peak memory, tescvpdf beside pdftotext (same file, same run)"
  printf '%-14s %8s %14s %14s %8s\n' input pages tescvpdf_kB pdftotext_kB ratio
  for size in 10 50 100; do
    local pdf=$inputs/pdf${size}mb.pdf
    local pages ours theirs
    pages=$(pdfinfo "$pdf" 2>/dev/null | awk '/^Pages:/ {print $2}')
    ours=$(peakKb "$tescvpdf" "$pdf" "$work/m.html")
    theirs=$(peakKb pdftotext "$pdf" "$work/m.txt")
    printf '%-14s %8s %14s %14s %8s\n' "pdf${size}mb.pdf" "$pages" "$ours" "$theirs" \
      "$(echo "scale=2; $ours / $theirs" | bc -l)"
  done
  echo "RATIO peak memory tescvpdf / pdftotext per size above (target: <= 1.5, flat in the page count)"
}

pdfAndWord() {
  local pdfPages=100 docBytes docMb
  read -r ourPdfWall ourPdfCpu < <(best "$tescvpdf" "$inputs/pages100.pdf" "$work/p.html")
  read -r popPdfWall popPdfCpu < <(best pdftotext "$inputs/pages100.pdf" "$work/p.txt")
  docBytes=$(stat -c %s "$inputs/large.doc")
  docMb=$(echo "scale=3; $docBytes / 1048576" | bc -l)
  read -r ourDocWall ourDocCpu < <(best "$tescvwrd" "$inputs/large.doc" "$work/d.html")
  read -r antiDocWall antiDocCpu < <(best antiword "$inputs/large.doc")

  # Both sides must have read the same text: show what each produced.
  "$tescvwrd" "$inputs/large.doc" "$work/d.html"; antiword "$inputs/large.doc" >"$work/d.txt"
  "$tescvpdf" "$inputs/pages100.pdf" "$work/p.html"; pdftotext "$inputs/pages100.pdf" "$work/p.txt"
  echo "output words: tescvpdf $(wc -w <"$work/p.html"), pdftotext $(wc -w <"$work/p.txt"); tescvwrd $(wc -w <"$work/d.html"), antiword $(wc -w <"$work/d.txt")"

  printf '%-10s %-22s %9s %9s %14s %14s\n' program input wall_s cpu_s rate_wall rate_cpu
  printf '%-10s %-22s %9s %9s %14s %14s\n' tescvpdf "pages100.pdf" "$ourPdfWall" "$ourPdfCpu" \
    "$(rate $pdfPages "$ourPdfWall") p/s" "$(rate $pdfPages "$ourPdfCpu") p/s"
  printf '%-10s %-22s %9s %9s %14s %14s\n' pdftotext "pages100.pdf" "$popPdfWall" "$popPdfCpu" \
    "$(rate $pdfPages "$popPdfWall") p/s" "$(rate $pdfPages "$popPdfCpu") p/s"
  printf '%-10s %-22s %9s %9s %14s %14s\n' tescvwrd "large.doc ${docMb} MB" "$ourDocWall" "$ourDocCpu" \
    "$(rate "$docMb" "$ourDocWall") MB/s" "$(rate "$docMb" "$ourDocCpu") MB/s"
  printf '%-10s %-22s %9s %9s %14s %14s\n' antiword "large.doc ${docMb} MB" "$antiDocWall" "$antiDocCpu" \
    "$(rate "$docMb" "$antiDocWall") MB/s" "$(rate "$docMb" "$antiDocCpu") MB/s"
  echo "RATIO tescvpdf/pdftotext speed: cpu $(ratio "$popPdfCpu" "$ourPdfCpu"), wall $(ratio "$popPdfWall" "$ourPdfWall") (target: cpu >= 1.0)"
  echo "ratio tescvwrd/antiword speed:  cpu $(ratio "$antiDocCpu" "$ourDocCpu"), wall $(ratio "$antiDocWall" "$ourDocWall")"
}

# makeFormat FORMAT: writes $inputs/prose.FORMAT from the long text, once. pandoc writes
# the HTML baseline and the formats it knows; LibreOffice the spreadsheets (from the CSV
# of the same text) and the OpenDocument slides (from pandoc's PowerPoint file).
makeFormat() {
  local format=$1 target=$inputs/prose.$1
  [ -s "$target" ] && return 0
  case $format in
    html | docx | odt | rtf | epub | pptx)
      pandoc -f markdown -s --metadata title="Benchmark Bericht" -o "$target" "$inputs/prose.md" ;;
    xlsx | ods)
      office --infilter=CSV:44,34,76,1 --convert-to "$format" --outdir "$inputs" "$inputs/prose.csv" ;;
    odp)
      makeFormat pptx
      office --convert-to odp --outdir "$inputs" "$inputs/prose.pptx" ;;
    md | eml | mbox) ;;  # converters_makeinputs wrote them
  esac
  [ -s "$target" ] || { echo "could not make $target" >&2; exit 1; }
}

# tessaly looks for the converter programs beside itself: one folder holds them all.
formatsBesideHtml() {
  local bin=$work/bin
  mkdir -p "$bin"
  cp "$buildDir/cli/tessaly" "$tescvpdf" "$bin/"
  # Each converter is built in its format family's folder below converters/.
  for format in $formats; do
    cp "$(find "$buildDir/converters" -name "${converterOf[$format]}" -type f | head -n 1)" "$bin/"
  done
  makeFormat html
  echo "== tessaly extract of one long text in each format beside the same text as HTML"
  local htmlWall htmlCpu htmlWords
  read -r htmlWall htmlCpu < <(best "$bin/tessaly" extract "$inputs/prose.html")
  htmlWords=$("$bin/tessaly" extract "$inputs/prose.html" 2>/dev/null | wc -w)
  printf '%-7s %9s %9s %9s %9s %14s\n' format bytes words wall_s cpu_s ratio_cpu
  printf '%-7s %9s %9s %9s %9s %14s\n' html "$(stat -c %s "$inputs/prose.html")" "$htmlWords" "$htmlWall" "$htmlCpu" 1.00
  for format in $formats; do
    makeFormat "$format"
    local file=$inputs/prose.$format wall cpu words
    # A format that is not read at all would look fast: its words show whether it was.
    words=$("$bin/tessaly" extract "$file" 2>/dev/null | wc -w || true)
    read -r wall cpu < <(best "$bin/tessaly" extract "$file")
    printf '%-7s %9s %9s %9s %9s %14s\n' "$format" "$(stat -c %s "$file")" "$words" "$wall" "$cpu" \
      "$(ratio "$cpu" "$htmlCpu")"
  done
  echo "RATIO tessaly extract CPU time, format / HTML per format above (target: <= 2; words as many as HTML's)"
}

case $mode in
  pdf)
    pdfAndWord
    memoryComparison
    ;;
  memory) memoryComparison ;;
  formats) formatsBesideHtml ;;
  all)
    pdfAndWord
    memoryComparison
    formatsBesideHtml
    ;;
esac
