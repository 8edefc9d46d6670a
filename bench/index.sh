#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Index benchmark: build throughput beside a bare byte-pair pass and beside recollindex
# on the same generated corpus, peak memory of a build at two corpus sizes, a rebuild
# after 1 % of the documents changed beside a full build, and search time beside reading
# the index's ".idx" and ".vec" once and beside Xapian omega's MORELIKE query. Prints the
# ratios.
#   bench/index.sh [DOCS [MEGABYTES [SEARCH_DOCS]]]   defaults: 20000 200 20000,100000
# SEARCH_DOCS is a comma-separated list of corpus sizes for the search section, which
# also runs `tessaly find` beside Xapian omega's MORELIKE (installed when missing); a
# quick run: bench/index.sh 1000 1 200. BUILD_DIR selects the build folder (default
# build-bench); SKIP_RECOLL=1 leaves out the recollindex run, SKIP_OMEGA=1 the omega
# comparison; SEARCH_QUERIES (default 5) and SEARCH_ROUNDS (default 3) set the queries.
set -euo pipefail
cd "$(dirname "$0")/.."
docs=${1:-20000}
megabytes=${2:-200}
searchDocs=${3:-20000,100000}
[ "${SEARCH_MILLION:-0}" = 1 ] && searchDocs=$searchDocs,1000000
buildDir=${BUILD_DIR:-build-bench}

# Built every time (an up-to-date build does nothing), so a changed source is measured.
if [ ! -f "$buildDir/CMakeCache.txt" ]; then
  cmake -S . -B "$buildDir" -DCMAKE_BUILD_TYPE=Release -DTESSALY_TESTS=OFF -DTESSALY_GUI=OFF >/dev/null
fi
cmake --build "$buildDir" -j2 --target tessaly-index-bench >/dev/null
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
# Two more rounds, alternating, and the fastest of each: one run's figure on a shared
# machine can be off by a tenth either way.
oneWall=; oneCpu=; allWall=$buildWall; allCpu=$buildCpu
for round in 1 2 3; do
  rm -rf "$work/db/one"*
  oneOut=$(timed "$bench" build "$work/prog/" "$work/db/one" "$work/corpus" 1)
  wall=$(echo "$oneOut" | field wall)
  if [ -z "$oneWall" ] || awk -v a="$wall" -v b="$oneWall" 'BEGIN { exit !(a < b) }'; then
    oneWall=$wall; oneCpu=$(echo "$oneOut" | field cpu)
  fi
  [ "$round" = 3 ] && break
  rm -rf "$work/db/all"*
  allOut=$(timed "$bench" build "$work/prog/" "$work/db/all" "$work/corpus")
  wall=$(echo "$allOut" | field wall)
  if awk -v a="$wall" -v b="$allWall" 'BEGIN { exit !(a < b) }'; then
    allWall=$wall; allCpu=$(echo "$allOut" | field cpu)
  fi
done
rm -rf "$work/db/all"*
cores=$(nproc)
echo "buildIndex --jobs 1:      wall ${oneWall} s, cpu ${oneCpu} s (fastest of 3)"
echo "buildIndex on ${cores} cores:   wall ${allWall} s, cpu ${allCpu} s (fastest of 3)"
same=yes
for extension in "" .inh .idx .wdx .vec; do
  cmp -s "$work/db/one$extension" "$work/db/full$extension" || { same=no; echo "DIFFERENT: index file '$extension'"; }
done
echo "index files identical to the one-thread build: $same"
echo "RATIO one thread / all ${cores} cores, wall (target >= 1.7 on 2 cores): $(ratio "$oneWall" "$allWall")"
rm -rf "$work/db/one"*
[ "$same" = yes ] || exit 1

echo "== atomic rebuild: staging files synced and moved into place, beside an in-place build"
# Both write a fresh index of the same corpus; the in-place one into the old files
# (emptied first, as before), the atomic one beside them. Alternated and repeated, so
# a shared machine's noise falls on both.
inPlace=0; atomic=0; commit=0
for round in 1 2 3; do
  rm -rf "$work/db/inplace"*
  out=$("$bench" build "$work/prog/" "$work/db/inplace" "$work/corpus")
  inPlace=$(awk -v a="$inPlace" -v b="$(echo "$out" | field seconds)" 'BEGIN { print a + b }')
  out=$("$bench" atomic "$work/prog/" "$work/db/inplace" "$work/corpus")
  atomic=$(awk -v a="$atomic" -v b="$(echo "$out" | field seconds)" 'BEGIN { print a + b }')
  commit=$(awk -v a="$commit" -v b="$(echo "$out" | field commit)" 'BEGIN { print a + b }')
done
rm -rf "$work/db/inplace"*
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
rm -rf "$work/db/incr"* "$work/db/fresh"*
[ "$same" = yes ] || exit 1

# A tree like a real Documents folder: a few hundred nested folders holding a handful of
# documents each. A build hands the whole walk to one pipeline ("tree"); one engine call
# per folder ("folders"), as builds went before, is measured beside it as the baseline.
# TREE_DOCS and TREE_FOLDERS (default 2000 and 302) set the tree, TREE_ROUNDS (default
# 3) the runs of which the fastest counts; SKIP_TREE=1 leaves the section out.
if [ "${SKIP_TREE:-0}" != 1 ]; then
  treeDocs=${TREE_DOCS:-2000}
  treeFolders=${TREE_FOLDERS:-302}
  treeRounds=${TREE_ROUNDS:-3}
  tree=$work/tree
  echo "== a tree like a Documents folder: $treeDocs documents in $treeFolders folders"
  "$bench" tree samples "$tree" "$treeDocs" "$treeFolders" 8
  # A document changed within 2 s of a build's start is read again by the next build.
  sleep 2
  # sameFiles A B: whether the index files at bases A and B are equal byte for byte.
  sameFiles() {
    local extension
    for extension in "" .inh .idx .wdx .vec; do
      cmp -s "$1$extension" "$2$extension" || { echo "DIFFERENT: index file '$extension' of $1" >&2; return 1; }
    done
  }
  # faster A B: whether A is below B (or B is empty).
  faster() { [ -z "$2" ] || awk -v a="$1" -v b="$2" 'BEGIN { exit !(a < b) }'; }

  "$bench" treebuild "$work/prog/" "$work/db/tref" "$tree" 1 tree full >/dev/null
  same=yes
  declare -A treeBest=() treeCpu=()
  for ((round = 0; round < treeRounds; round++)); do
    for mode in tree folders; do
      for jobs in 1 0; do
        rm -rf "$work/db/tx"*
        out=$("$bench" treebuild "$work/prog/" "$work/db/tx" "$tree" "$jobs" "$mode" full)
        seconds=$(echo "$out" | field seconds)
        if faster "$seconds" "${treeBest[$mode$jobs]:-}"; then
          treeBest[$mode$jobs]=$seconds; treeCpu[$mode$jobs]=$(echo "$out" | field cpu)
        fi
        sameFiles "$work/db/tx" "$work/db/tref" || same=no
      done
    done
  done
  rm -rf "$work/db/tx"*
  cores=$(nproc)
  # Wall-clock seconds, CPU seconds in brackets: the machine may be shared.
  echo "one build of the walk, --jobs 1:  ${treeBest[tree1]} s (${treeCpu[tree1]}); on $cores cores: ${treeBest[tree0]} s (${treeCpu[tree0]}) (fastest of $treeRounds)"
  echo "one call per folder,  --jobs 1:  ${treeBest[folders1]} s (${treeCpu[folders1]}); on $cores cores: ${treeBest[folders0]} s (${treeCpu[folders0]}) (baseline)"
  echo "index files identical to the one-thread build of the walk: $same"
  echo "RATIO one thread / all $cores cores, one build of the walk (target >= 1.7 on 2 cores): $(ratio "${treeBest[tree1]}" "${treeBest[tree0]}")"
  echo "RATIO one thread / all $cores cores, one call per folder (baseline): $(ratio "${treeBest[folders1]}" "${treeBest[folders0]}")"
  [ "$same" = yes ] || exit 1

  # Rebuilds after 1 % of the documents changed, each round another 1 %: an incremental
  # rebuild, then a full one of the same tree, in both ways; all four the same files.
  "$bench" treebuild "$work/prog/" "$work/db/ttree" "$tree" 0 tree full >/dev/null
  "$bench" treebuild "$work/prog/" "$work/db/tfolders" "$tree" 0 folders full >/dev/null
  declare -A rebuildBest=()
  for ((round = 0; round < treeRounds; round++)); do
    changed=$("$bench" change "$tree")
    sleep 2
    for mode in tree folders; do
      out=$("$bench" treebuild "$work/prog/" "$work/db/t$mode" "$tree" 0 "$mode")
      seconds=$(echo "$out" | field seconds)
      faster "$seconds" "${rebuildBest[incr$mode]:-}" && rebuildBest[incr$mode]=$seconds
      reusedRecords=$(echo "$out" | field reused)
      for extension in "" .inh .idx .wdx .vec; do cp "$work/db/t$mode$extension" "$work/db/incr$mode$extension"; done
      out=$("$bench" treebuild "$work/prog/" "$work/db/t$mode" "$tree" 0 "$mode" full)
      seconds=$(echo "$out" | field seconds)
      faster "$seconds" "${rebuildBest[full$mode]:-}" && rebuildBest[full$mode]=$seconds
      sameFiles "$work/db/incr$mode" "$work/db/t$mode" || same=no
    done
    sameFiles "$work/db/ttree" "$work/db/tfolders" || same=no
  done
  echo "changed in the last round: $changed; records reused: $reusedRecords"
  echo "one build of the walk: incremental ${rebuildBest[incrtree]} s, full ${rebuildBest[fulltree]} s (fastest of $treeRounds)"
  echo "one call per folder:   incremental ${rebuildBest[incrfolders]} s, full ${rebuildBest[fullfolders]} s (baseline)"
  echo "incremental and full rebuilds identical, both ways: $same"
  echo "RATIO incremental / full, one build of the walk (target <= 0.10): $(ratio "${rebuildBest[incrtree]}" "${rebuildBest[fulltree]}")"
  echo "RATIO incremental / full, one call per folder (baseline): $(ratio "${rebuildBest[incrfolders]}" "${rebuildBest[fullfolders]}")"
  rm -rf "$work/db/t"* "$work/db/incr"*
  [ "$same" = yes ] || exit 1

  # The command itself: walk, build, catalogue, as a user runs it.
  cmake --build "$buildDir" -j2 --target tessaly >/dev/null
  mkdir -p "$work/treeroot/DeskLore"
  cp "$buildDir/cli/tessaly" "$work/treeroot/DeskLore/"
  treeIndex=("$work/treeroot/DeskLore/tessaly" index -t "$work/treeroot")
  indexBase() { local folder; folder=$(ls -d "$tree"/*_mdx); echo "$folder/$(basename "$folder")"; }
  commandBest1=; commandBestAll=
  for ((round = 0; round < treeRounds; round++)); do
    timed "${treeIndex[@]}" --full --jobs 1 "$tree" >"$work/time.out"
    wall=$(field wall <"$work/time.out"); faster "$wall" "$commandBest1" && commandBest1=$wall
    base=$(indexBase)
    for extension in "" .inh .idx .wdx .vec; do cp "$base$extension" "$work/db/cmd1$extension"; done
    timed "${treeIndex[@]}" --full "$tree" >"$work/time.out"
    wall=$(field wall <"$work/time.out"); faster "$wall" "$commandBestAll" && commandBestAll=$wall
    sameFiles "$base" "$work/db/cmd1" || same=no
  done
  commandIncr=; commandFull=
  for ((round = 0; round < treeRounds; round++)); do
    "$bench" change "$tree" >/dev/null
    sleep 2
    timed "${treeIndex[@]}" "$tree" >"$work/time.out"
    wall=$(field wall <"$work/time.out"); faster "$wall" "$commandIncr" && commandIncr=$wall
    for extension in "" .inh .idx .wdx .vec; do cp "$base$extension" "$work/db/cmd1$extension"; done
    timed "${treeIndex[@]}" --full "$tree" >"$work/time.out"
    wall=$(field wall <"$work/time.out"); faster "$wall" "$commandFull" && commandFull=$wall
    sameFiles "$base" "$work/db/cmd1" || same=no
  done
  echo "tessaly index --jobs 1: ${commandBest1} s; on $cores cores: ${commandBestAll} s; incremental after 1 % changed: ${commandIncr} s, --full: ${commandFull} s (wall, fastest of $treeRounds)"
  echo "index files identical (one thread and all cores; incremental and full): $same"
  echo "RATIO tessaly index --jobs 1 / all $cores cores on the tree (target >= 1.7 on 2 cores): $(ratio "$commandBest1" "$commandBestAll")"
  echo "RATIO tessaly index incremental / --full on the tree (target <= 0.10): $(ratio "$commandIncr" "$commandFull")"
  rm -rf "$tree" "$work/treeroot" "$work/db/cmd1"*
  [ "$same" = yes ] || exit 1
fi

# The search section runs once per size of SEARCH_DOCS (a comma-separated list; with
# SEARCH_MILLION=1 also at 1,000,000 documents) on documents of realistic size (12 to 30
# paragraphs of sample sentences, several KB each): the finder's search beside reading
# the index once; the size and the writing time of the inverted slot file beside the
# index; one search as `tessaly find` makes it, over the walk and over the inverted
# file, their result files compared for every threshold (exit 1 when one differs); and
# both, and `tessaly find` itself, beside Xapian omega's MORELIKE query, per query on
# the same reference documents of the same corpus.
if [ "${SKIP_OMEGA:-0}" != 1 ]; then
  omega=/usr/lib/cgi-bin/omega/omega
  if ! command -v omindex >/dev/null || [ ! -x "$omega" ]; then
    echo "installing xapian-omega" >&2
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends xapian-omega >/dev/null
  fi
  # The real command in an install root of its own; .txt documents need no converter.
  cmake --build "$buildDir" -j2 --target tessaly >/dev/null
  mkdir -p "$work/root/DeskLore" "$work/root/tmp"
  cp "$buildDir/cli/tessaly" "$work/root/DeskLore/"
  tessaly=$work/root/DeskLore/tessaly
  # omega answers with an OmegaScript template of our own: one line per hit.
  mkdir -p "$work/omega/templates" "$work/omega/log"
  printf '$hitlist{$field{url}\t$percentage\n}' >"$work/omega/templates/morelike"
  printf 'database_dir %s\ntemplate_dir %s\nlog_dir %s\n' "$work/omega" \
    "$work/omega/templates" "$work/omega/log" >"$work/omega/omega.conf"
  export OMEGA_CONFIG_FILE=$work/omega/omega.conf
fi
queries=${SEARCH_QUERIES:-5}
rounds=${SEARCH_ROUNDS:-3}
# perQuery COMMAND...: runs COMMAND (with "{}" replaced by each reference) rounds times
# per reference; prints the mean "wall=<s> cpu=<user + system s>" of one run and the
# mean "hits=<output lines with a tab>" of one reference.
perQuery() {
  local wall=0 cpu=0 hits=0 reference line args
  for reference in "${references[@]}"; do
    args=("${@//\{\}/$reference}")
    "${args[@]}" >/dev/null 2>&1 || true  # warm the page cache
    for ((round = 0; round < rounds; round++)); do
      # bash's own timer: milliseconds, where /usr/bin/time rounds CPU time to 10 ms.
      line=$( { TIMEFORMAT='%3R %3U %3S'; time "${args[@]}" >"$work/hits" 2>/dev/null; } 2>&1 )
      wall=$(awk -v a="$wall" -v b="$line" 'BEGIN { split(b, t, " "); print a + t[1] }')
      cpu=$(awk -v a="$cpu" -v b="$line" 'BEGIN { split(b, t, " "); print a + t[2] + t[3] }')
    done
    hits=$((hits + $(grep -c "$(printf '\t')" "$work/hits" || true)))
  done
  local n=$(( ${#references[@]} * rounds ))
  awk -v w="$wall" -v c="$cpu" -v n="$n" -v h="$hits" -v q="${#references[@]}" \
    'BEGIN { printf "wall=%.4f cpu=%.4f hits=%.1f\n", w / n, c / n, h / q }'
}
rm -rf "$work/corpus" "$work/db/full"*
for size in ${searchDocs//,/ }; do
  echo "== search at $size documents"
  rm -rf "$work/search" "$work/db/search"* "$work/omega/default" "$work/root/DeskLore/dbdescription.xml" \
    "$work/root/tmp"/*
  "$bench" documents samples "$work/search" "$size" | sed 's/^/corpus: /'
  buildOut=$("$bench" build "$work/prog/" "$work/db/search" "$work/search")
  echo "build: $buildOut"
  reference=doc0.txt  # the generator's first document
  "$bench" read "$work/db/search" 1 >/dev/null  # warm the page cache
  readOut=$("$bench" read "$work/db/search" 5)
  searchOut=$("$bench" search "$work/prog/" "$work/db/search" "$work/search/f0/$reference" "$work/RankOutput.xml" 5)
  echo "read .idx + .vec once: $(echo "$readOut" | field seconds) s ($(echo "$readOut" | field bytes) bytes)"
  echo "one search:            $(echo "$searchOut" | field seconds) s ($(echo "$searchOut" | field hits) hits written)"
  echo "RATIO search / read at $size documents (target <= 2): $(ratio "$(echo "$searchOut" | field seconds)" "$(echo "$readOut" | field seconds)")"

  # The inverted slot file: written from the index once, after the build.
  invertOut=$("$bench" invert "$work/db/search")
  echo "inverted slot file:    $(echo "$invertOut" | field inverted) bytes beside $(echo "$invertOut" | field index) of .idx + .vec, written in $(echo "$invertOut" | field seconds) s"
  echo "RATIO .inv / (.idx + .vec) at $size documents: $(ratio "$(echo "$invertOut" | field inverted)" "$(echo "$invertOut" | field index)")"
  echo "RATIO writing .inv / build at $size documents (target <= 0.10): $(ratio "$(echo "$invertOut" | field seconds)" "$(echo "$buildOut" | field seconds)")"

  # References spread over the corpus, named by their path below it.
  references=()
  for ((q = 0; q < queries; q++)); do
    d=$(( q * size / queries ))
    references+=("f$(( d / 1000 ))/doc$d.txt")
  done
  if ! "$bench" compare "$work/prog/" "$work/db/search" "${references[@]/#/$work/search/}" >"$work/compare"; then
    cat "$work/compare"; echo "DIFFERENT: the inverted search's result files differ from the walk's"; exit 1
  fi
  echo "result files of walk and inverted search, every threshold 0..100: identical ($(field queries <"$work/compare") queries, $(field candidates <"$work/compare") candidates a query)"
  phasesOut=$("$bench" phases "$work/prog/" "$work/db/search" "${references[@]/#/$work/search/}")
  echo "CPU ms a query, step by step (one thread): query vector $(field query_ms <<<"$phasesOut"); walk: check and read .idx $(field check_ms <<<"$phasesOut"), walk $(field walk_ms <<<"$phasesOut"); inverted: load $(field load_ms <<<"$phasesOut"), search $(field inverted_ms <<<"$phasesOut"); both: rank $(field rank_ms <<<"$phasesOut"), result file $(field result_ms <<<"$phasesOut")"
  walkOut=$(perQuery "$bench" find "$work/prog/" "$work/db/search" "$work/search/{}" walk)
  invOut=$(perQuery "$bench" find "$work/prog/" "$work/db/search" "$work/search/{}" inverted)
  echo "find over the walk:     wall $(echo "$walkOut" | field wall) s, cpu $(echo "$walkOut" | field cpu) s per query, $(echo "$walkOut" | field hits) hits (vote >= 60)"
  echo "find over the inverted: wall $(echo "$invOut" | field wall) s, cpu $(echo "$invOut" | field cpu) s per query, $(echo "$invOut" | field hits) hits (vote >= 60, all $(nproc) cores)"
  echo "RATIO walk / inverted per query at $size documents: wall $(ratio "$(echo "$walkOut" | field wall)" "$(echo "$invOut" | field wall)"), cpu $(ratio "$(echo "$walkOut" | field cpu)" "$(echo "$invOut" | field cpu)")"
  rm -rf "$work/db/search"*
  [ "${SKIP_OMEGA:-0}" != 1 ] || continue

  indexOut=$(timed "$tessaly" index "$work/search" -t "$work/root" 2>&1 | tail -n 1)
  omindexOut=$(timed omindex --db "$work/omega/default" --url / "$work/search" 2>&1 | tail -n 1)
  echo "tessaly index:  wall $(echo "$indexOut" | field wall) s, cpu $(echo "$indexOut" | field cpu) s"
  echo "omindex:        wall $(echo "$omindexOut" | field wall) s, cpu $(echo "$omindexOut" | field cpu) s"
  findOut=$(perQuery "$tessaly" find "$work/search/{}" -t "$work/root")
  # omindex names each document by the term "U" + its URL, here its path below the corpus.
  omegaOut=$(perQuery "$omega" DB=default FMT=morelike HITSPERPAGE=100 "MORELIKE=U/{}")
  echo "tessaly find:   wall $(echo "$findOut" | field wall) s, cpu $(echo "$findOut" | field cpu) s per query, $(echo "$findOut" | field hits) hits (vote >= 60)"
  echo "omega MORELIKE: wall $(echo "$omegaOut" | field wall) s, cpu $(echo "$omegaOut" | field cpu) s per query, $(echo "$omegaOut" | field hits) hits (at most 100)"
  echo "RATIO tessaly find / omega MORELIKE per query at $size documents ($queries queries x $rounds): wall $(ratio "$(echo "$findOut" | field wall)" "$(echo "$omegaOut" | field wall)"), cpu $(ratio "$(echo "$findOut" | field cpu)" "$(echo "$omegaOut" | field cpu)")"
  echo "RATIO omega MORELIKE / find over the inverted per query at $size documents (target >= 2): wall $(ratio "$(echo "$omegaOut" | field wall)" "$(echo "$invOut" | field wall)"), cpu $(ratio "$(echo "$omegaOut" | field cpu)" "$(echo "$invOut" | field cpu)")"
done
