#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Throughput of the text-intake core beside a bare byte-pair count, and the peak memory
# of a 1,000-sentence document. Builds tessaly-vectors-bench (release) when needed.
#   bench/vectors.sh [BUILD_DIR] [-- PROGRAM OPTIONS]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-bench}
[ "${1:-}" != "" ] && shift
[ "${1:-}" = "--" ] && shift
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DTESSALY_TESTS=OFF >/dev/null
fi
cmake --build "$build" -j2 --target tessaly-vectors-bench >/dev/null
program=$(find "$build" -name tessaly-vectors-bench -type f -perm -u+x | head -n1)
echo "== throughput"
"$program" "$@"
echo "== memory"
"$program" --memory
