#!/usr/bin/env bash
# Index benchmark: build throughput beside a bare byte-pair pass and beside recollindex
# on the same generated corpus, peak memory of a build at two corpus sizes, a rebuild
# after 1 % of the documents changed beside a full build, and search time beside
# reading the index's ".idx" and ".vec" once. Prints the ratios.
#   bench/index.sh [DOCS [MEGABYTES [SEARCH_DOCS]]]   defaults: 20000 200 100000
# BUILD_DIR selects the build folder (default build-bench); SKIP_RECOLL=1 leaves out the
# recollindex run.
set -euo pipefail
cd "$(dirname "$0")/.."
docs=${1:-20000}
megabytes=${2:-200}
searchDocs=${3:-100000}
buildDir=${BUILD_DIR:-build-bench}

if [ ! -x "$buildDir/bench/tessaly-index-bench" ]; then
  cmake -S . -B "$buildDir" -DCMAKE_BUILD_TYPE=Release -DTESSALY_TESTS=OFF -DTESSALY_GUI=OFF >/dev/null
  cmake --build "$buildDir" -j2 --target tessaly-index-bench >/dev/null
fi
bench=$PWD/$buildDir/bench/tessaly-index-bench

work=$(mktemp -d "${TMPDIR:-/tmp}/tessaly-index-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/prog" "$work/db"
field() { sed -n "s/.*$1=\([^ ]*\).*/\1/p"; }
# Runs a command under /usr/bin/time; prints the command's output, then one line
# "wall=<s> cpu=<user + system s>". The machine may be shared, so CPU seconds are
# printed beside wall-clock seconds.
timed() {
  /usr/bin/time -f "%e %U %S" -o "$work/time" "$@"
  awk '{ printf "wall=%s cpu=%.2f\n", $1, $2 + $3 }' "$work/time"
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "n/a" }'; }

echo "== corpus: $docs documents, $megabytes MB (from samples/)"
"$bench" corpus samples "$work/corpus" "$docs" "$megabytes"
"$bench" pairs "$work/corpus" >/dev/null  # warm the page cache for every contender

echo "== build throughput (wall-clock and CPU seconds)"
pairsOut=$(timed "$bench" pairs "$work/corpus")
buildOut=$(timed "$bench" build "$work/prog/" "$work/db/full" "$work/corpus")
bytes=$(echo "$buildOut" | field bytes)
pairsWall=$(echo "$pairsOut" | field wall); pairsCpu=$(echo "$pairsOut" | field cpu)
buildWall=$(echo "$buildOut" | field wall); buildCpu=$(echo "$buildOut" | field cpu)
echo "byte-pair pass:  wall ${pairsWall} s, cpu ${pairsCpu} s"
echo "buildIndex:      wall ${buildWall} s, cpu ${buildCpu} s ($(echo "$buildOut" | field records) records, $(awk -v b="$bytes" -v s="$buildWall" 'BEGIN { printf "%.1f", b / s / 1e6 }') MB/s)"
echo "RATIO build / byte-pair pass: wall $(ratio "$buildWall" "$pairsWall"), cpu $(ratio "$buildCpu" "$pairsCpu")"

echo "== all cores beside one thread: the same index, faster"
# The same corpus built on one thread and on one per core; the files must be equal.
oneOut=$(timed "$bench" build "$work/prog/" "$work/db/one" "$work/corpus" 1)
oneWall=$(echo "$oneOut" | field wall); oneCpu=$(echo "$oneOut" | field cpu)
cores=$(nproc)
echo "buildIndex --jobs 1:      wall ${oneWall} s, cpu ${oneCpu} s"
echo "buildIndex on ${cores} cores:   wall ${buildWall} s, cpu ${buildCpu} s"
same=yes
for extension in "" .inh .idx .wdx .vec; do
  cmp -s "$work/db/one$extension" "$work/db/full$extension" || { same=no; echo "DIFFERENT: index file '$extension'"; }
done
echo "index files identical to the one-thread build: $same"
echo "RATIO one thread / all ${cores} cores, wall (target >= 1.7 on 2 cores): $(ratio "$oneWall" "$buildWall")"
rm -f "$work/db/one"*
[ "$same" = yes ] || exit 1

echo "== atomic rebuild: staging files synced and moved into place, beside an in-place build"
# Both write a fresh index of the same corpus; the in-place one into the old files
# (emptied first, as before), the atomic one beside them. Alternated and repeated, so
# a shared machine's noise falls on both.
inPlace=0; atomic=0; commit=0
for round in 1 2 3; do
  rm -f "$work/db/inplace"*
  out=$("$bench" build "$work/prog/" "$work/db/inplace" "$work/corpus")
  inPlace=$(awk -v a="$inPlace" -v b="$(echo "$out" | field seconds)" 'BEGIN { print a + b }')
  out=$("$bench" atomic "$work/prog/" "$work/db/inplace" "$work/corpus")
  atomic=$(awk -v a="$atomic" -v b="$(echo "$out" | field seconds)" 'BEGIN { print a + b }')
  commit=$(awk -v a="$commit" -v b="$(echo "$out" | field commit)" 'BEGIN { print a + b }')
done
rm -f "$work/db/inplace"*
echo "in-place build: ${inPlace} s, atomic build: ${atomic} s (sync and move: ${commit} s), 3 rounds"
echo "RATIO atomic build / in-place build (target <= 1.05): $(ratio "$atomic" "$inPlace")"
echo "RATIO sync and move / in-place build (target <= 0.05): $(ratio "$commit" "$inPlace")"

if [ "${SKIP_RECOLL:-0}" != 1 ]; then
  if ! command -v recollindex >/dev/null; then
    echo "installing recoll" >&2
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends recoll >/dev/null
  fi
  mkdir -p "$work/recoll"
  # No spelling dictionary: buildIndex builds nothing of the kind either.
  printf 'topdirs = %s\nloglevel = 1\nnoaspell = 1\n' "$work/corpus" >"$work/recoll/recoll.conf"
  recollOut=$(timed recollindex -c "$work/recoll" -z 2>/dev/null | tail -n 1)
  recollWall=$(echo "$recollOut" | field wall); recollCpu=$(echo "$recollOut" | field cpu)
  echo "recollindex:     wall ${recollWall} s, cpu ${recollCpu} s"
  echo "RATIO buildIndex throughput / recollindex throughput (target >= 3): wall $(ratio "$recollWall" "$buildWall"), cpu $(ratio "$recollCpu" "$buildCpu")"
fi

echo "== peak memory of a build at two corpus sizes"
mkdir -p "$work/half"
folders=$(ls "$work/corpus" | sort | head -n $(( ($(ls "$work/corpus" | wc -l) + 1) / 2 )))
for f in $folders; do ln -s "$work/corpus/$f" "$work/half/$f"; done
halfOut=$("$bench" build "$work/prog/" "$work/db/half" "$work/half")
halfKb=$(echo "$halfOut" | field peak_kb)
fullKb=$(echo "$buildOut" | field peak_kb)
echo "peak kB with $(echo "$halfOut" | field documents) documents: $halfKb"
echo "peak kB with $(echo "$buildOut" | field documents) documents: $fullKb"
echo "RATIO peak memory full / half (target ~1): $(ratio "$fullKb" "$halfKb")"
rm -rf "$work/half" "$work/db/half"*

echo "== rebuild after 1 % of the documents changed, beside a full build of the changed corpus"
# A document changed within 2 s of a build's start is read again by the next build;
# the corpus is older than that when the first build starts.
sleep 2
"$bench" rebuild "$work/prog/" "$work/db/incr" "$work/corpus" >/dev/null
echo "changed: $("$bench" change "$work/corpus")"
incrOut=$("$bench" rebuild "$work/prog/" "$work/db/incr" "$work/corpus")
freshOut=$("$bench" rebuild "$work/prog/" "$work/db/fresh" "$work/corpus" full)
incrSeconds=$(echo "$incrOut" | field seconds); freshSeconds=$(echo "$freshOut" | field seconds)
echo "incremental rebuild: ${incrSeconds} s ($(echo "$incrOut" | field records) records, $(echo "$incrOut" | field reused) reused)"
echo "full build:          ${freshSeconds} s ($(echo "$freshOut" | field records) records)"
same=yes
for extension in "" .inh .idx .wdx .vec; do
  cmp -s "$work/db/incr$extension" "$work/db/fresh$extension" || { same=no; echo "DIFFERENT: index file '$extension'"; }
done
echo "index files identical to the full build: $same"
echo "RATIO incremental / full (target <= 0.10): $(ratio "$incrSeconds" "$freshSeconds")"
rm -f "$work/db/incr"* "$work/db/fresh"*
[ "$same" = yes ] || exit 1

echo "== search at $searchDocs documents"
rm -rf "$work/corpus" "$work/db/full"*
"$bench" corpus samples "$work/search" "$searchDocs" $(( searchDocs / 1000 )) >/dev/null
"$bench" build "$work/prog/" "$work/db/search" "$work/search" | sed 's/^/build: /'
reference=$(ls "$work/search/f0" | head -n 1)
"$bench" read "$work/db/search" 1 >/dev/null  # warm the page cache
readOut=$("$bench" read "$work/db/search" 5)
searchOut=$("$bench" search "$work/prog/" "$work/db/search" "$work/search/f0/$reference" "$work/RankOutput.xml" 5)
echo "read .idx + .vec once: $(echo "$readOut" | field seconds) s ($(echo "$readOut" | field bytes) bytes)"
echo "one search:            $(echo "$searchOut" | field seconds) s ($(echo "$searchOut" | field hits) hits written)"
echo "RATIO search / read (target <= 2): $(ratio "$(echo "$searchOut" | field seconds)" "$(echo "$readOut" | field seconds)")"
