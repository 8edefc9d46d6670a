#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the libFuzzer targets with clang and runs each one.
#   fuzz/run.sh --short        every target for 20 seconds (CI)
#   fuzz/run.sh SECONDS [NAME] every target (or NAME) for SECONDS
# Seed inputs come from fuzz/corpus/<target>/; each target's findings (crash, timeout,
# out-of-memory inputs) are left in build-fuzz/findings/<target>/, emptied before it runs.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh

seconds=20
[ "${1:-}" = "--short" ] && shift
if [ -n "${1:-}" ]; then seconds=$1; shift; fi
only=${1:-}

CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTESSALY_FUZZ=ON >/dev/null
cmake --build build-fuzz -j"$(nproc)" >/dev/null

status=0
for target in build-fuzz/fuzzers/*; do
  name=$(basename "$target")
  [ -n "$only" ] && [ "$name" != "$only" ] && continue
  corpus=build-fuzz/corpus/$name
  findings=build-fuzz/findings/$name
  rm -rf "$findings"
  mkdir -p "$corpus" "$findings"
  seeds=()
  [ -d "fuzz/corpus/$name" ] && seeds=("fuzz/corpus/$name")
  echo "== $name ($seconds s)"
  if ! (cd build-fuzz && "../$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -artifact_prefix="findings/$name/" -print_final_stats=1 "../$corpus" "${seeds[@]/#/../}" \
        2>&1 | grep -E '^(stat::number_of_executed_units|==|SUMMARY|Done)' ); then
    status=1
  fi
  if [ -n "$(ls -A "$findings")" ]; then
    echo "findings for $name:"; ls "$findings"
    status=1
  fi
done
exit $status
