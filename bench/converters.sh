#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Converter benchmark: tescvpdf beside pdftotext (pages per second, a 100-page PDF) and
# tescvwrd beside antiword (MB per second, a 3 MB Word 97-2003 document made by
# LibreOffice), each pair on the same file in the same run. Prints the best of ROUNDS
# runs as wall-clock and CPU time (user + system; steadier on a shared machine) and the
# speed ratios ours / baseline. Then the peak memory of tescvpdf beside pdftotext's on
# generated PDFs of 10, 50 and 100 MB, as a ratio (goal: at most 2, the same for all
# three sizes). Installs antiword, poppler-utils, GNU time and LibreOffice Writer (to make
# the .doc) when missing, and builds the programs (release).
#   bench/converters.sh [ROUNDS]      default 5
#   bench/converters.sh memory        only the peak memory comparison
# BUILD_DIR selects the build folder (default build-bench).
set -euo pipefail
cd "$(dirname "$0")/.."
memoryOnly=0
if [ "${1:-}" = memory ]; then memoryOnly=1; shift; fi
rounds=${1:-5}
buildDir=${BUILD_DIR:-build-bench}

missing=()
command -v pdftotext >/dev/null || missing+=(poppler-utils)
if [ "$memoryOnly" = 0 ]; then
  command -v antiword >/dev/null || missing+=(antiword)
  command -v soffice >/dev/null || missing+=(libreoffice-writer-nogui)
fi
command -v bc >/dev/null || missing+=(bc)
[ -x /usr/bin/time ] || missing+=(time)
if [ ${#missing[@]} -gt 0 ]; then
  echo "installing ${missing[*]}" >&2
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
if [ ! -f "$buildDir/CMakeCache.txt" ]; then
  cmake -S . -B "$buildDir" -DCMAKE_BUILD_TYPE=Release -DTESSALY_TESTS=OFF -DTESSALY_GUI=OFF >/dev/null
fi
cmake --build "$buildDir" -j2 --target tescvpdf tescvwrd converters_makeinputs >/dev/null
tescvpdf=$PWD/$buildDir/converters/tescvpdf
tescvwrd=$PWD/$buildDir/converters/tescvwrd

# Inputs are made once and kept in the build folder: LibreOffice needs minutes for the .doc.
inputs=$PWD/$buildDir/converters-bench-inputs
mkdir -p "$inputs"
if [ ! -f "$inputs/pages100.pdf" ] || [ ! -f "$inputs/pdf100mb.pdf" ]; then
  "$buildDir/bench/converters_makeinputs" "$inputs"
fi
if [ "$memoryOnly" = 0 ] && [ ! -f "$inputs/large.doc" ]; then
  echo "making large.doc with LibreOffice (once)" >&2
  soffice --headless "-env:UserInstallation=file://$inputs/profile" --convert-to 'doc:MS Word 97' \
    --outdir "$inputs" "$inputs/large.txt" >/dev/null 2>&1
fi
work=$(mktemp -d "${TMPDIR:-/tmp}/tessaly-converters-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT

# best NAME COMMAND...: runs COMMAND rounds times; prints "wall cpu" of the fastest run.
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
  echo "RATIO peak memory tescvpdf / pdftotext per size above (goal: <= 2, flat in the page count)"
}
if [ "$memoryOnly" = 1 ]; then
  memoryComparison
  exit 0
fi

pdfPages=100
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
echo "ratio tescvpdf/pdftotext speed: wall $(echo "scale=2; ($popPdfWall + 0.0005) / ($ourPdfWall + 0.0005)" | bc -l)," \
  "cpu $(echo "scale=2; ($popPdfCpu + 0.0005) / ($ourPdfCpu + 0.0005)" | bc -l)"
echo "ratio tescvwrd/antiword speed:  wall $(echo "scale=2; ($antiDocWall + 0.0005) / ($ourDocWall + 0.0005)" | bc -l)," \
  "cpu $(echo "scale=2; ($antiDocCpu + 0.0005) / ($ourDocCpu + 0.0005)" | bc -l)"
memoryComparison
