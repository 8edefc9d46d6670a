#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Summarizer benchmark: Tessaly-Preview beside the Open Text Summarizer (ots) on the same
# documents in one run: every .txt under samples/ and summarizer/testdata/, and longer
# documents made of several of them. Prints the total times and the ratio ots / Tessaly
# (target: at least 10). Installs ots when missing and builds the programs (release).
#   bench/summarizer.sh [ROUNDS]      default 10
# BUILD_DIR selects the build folder (default build-bench).
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=${1:-10}
buildDir=${BUILD_DIR:-build-bench}

if ! command -v ots >/dev/null; then
  echo "installing ots" >&2
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends ots >/dev/null
fi
if [ ! -f "$buildDir/CMakeCache.txt" ]; then
  cmake -S . -B "$buildDir" -DCMAKE_BUILD_TYPE=Release -DTESSALY_TESTS=OFF -DTESSALY_GUI=OFF >/dev/null
fi
cmake --build "$buildDir" -j2 --target Tessaly-Preview tessaly-summarizer-bench >/dev/null
preview=$PWD/$buildDir/summarizer/Tessaly-Preview
runner=$PWD/$buildDir/bench/tessaly-summarizer-bench
ots=$(command -v ots)

work=$(mktemp -d "${TMPDIR:-/tmp}/tessaly-summarizer-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
# Without an install root the program reads its profile file from its own folder.
unset TESSALY_ROOT

# Documents in ISO-8859-1 for Tessaly and in UTF-8 for ots, with ots's dictionary.
mkdir -p "$work/latin1" "$work/utf8"
n=0
add() {  # add LANGUAGE NAME < text
  local name=$1-$2.txt
  cat >"$work/latin1/$name"
  iconv -f ISO-8859-1 -t UTF-8 "$work/latin1/$name" >"$work/utf8/$name"
  echo "$1 $name" >>"$work/$3.list"
}
while IFS= read -r file; do
  case "$file" in
    */de/* | */de_*) language=de ;;
    *) language=en ;;
  esac
  n=$((n + 1))
  add "$language" "$(printf '%03d' "$n")" short <"$file"
done < <(find samples summarizer/testdata -name '*.txt' -type f | sort)
for language in de en; do
  # Every sample of one language in one document, twice and four times over.
  files=$(find samples summarizer/testdata -name '*.txt' -type f | sort | grep -E "/$language/|/${language}_")
  for copies in 2 4; do
    n=$((n + 1))
    for _ in $(seq "$copies"); do cat $files; done | add "$language" "$(printf '%03d' "$n")" long
  done
done

commands() {  # commands LIST: one Tessaly and one ots line per document, interleaved
  while read -r language name; do
    printf 'tessaly\t%s\t%s\t-p20\t-q\n' "$preview" "$work/latin1/$name"
    printf 'ots\t%s\t--ratio=20\t--dic=%s\t%s\n' "$ots" "$language" "$work/utf8/$name"
  done <"$work/$1.list"
}
commands short >"$work/short.commands"
commands long >"$work/long.commands"
cat "$work/short.commands" "$work/long.commands" >"$work/all.commands"
printf 'start\t/bin/true\t/bin/true\n' >"$work/start.commands"

field() { sed -n "s/^$1 .*seconds=\([^ ]*\).*/\1/p"; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "n/a" }'; }
report() {  # report TITLE COMMANDS
  local out
  out=$("$runner" "$rounds" "$2" 2>&1 >/dev/null)
  local tessaly ots
  tessaly=$(echo "$out" | field tessaly)
  ots=$(echo "$out" | field ots)
  echo "== $1"
  echo "$out" | sed 's/^/  /'
  echo "  RATIO ots / Tessaly-Preview total time: $(ratio "$ots" "$tessaly")"
}

echo "documents: $(wc -l <"$work/short.list") sample documents, $(wc -l <"$work/long.list") long ones; $rounds rounds"
echo "  Tessaly-Preview <doc> -p20 -q    ots --ratio=20 --dic=<de|en> <doc in UTF-8>"
startOut=$("$runner" "$((rounds * 10))" "$work/start.commands" 2>&1 >/dev/null)
echo "process start (/bin/true): $(echo "$startOut" | field start) s for $((rounds * 10)) runs"
report "sample documents" "$work/short.commands"
report "long documents" "$work/long.commands"
report "all documents (target: ratio >= 10)" "$work/all.commands"
