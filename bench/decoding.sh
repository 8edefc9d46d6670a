#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Extraction of the sample corpus in UTF-8 and UTF-16 against the same corpus in
# ISO-8859-1, measured in one run; prints the time ratios (decoding cost).
#   bench/decoding.sh [BUILD_DIR] [-- PROGRAM OPTIONS]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-bench}
[ "${1:-}" != "" ] && shift
[ "${1:-}" = "--" ] && shift
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DTESSALY_TESTS=OFF >/dev/null
fi
cmake --build "$build" -j2 --target tessaly-decoding-bench >/dev/null
"$build/bench/tessaly-decoding-bench" "$@"
