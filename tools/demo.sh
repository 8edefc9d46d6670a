#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The main job on the bundled sample documents: sets up a fresh Debian 12 machine,
# builds the two command-line programs in build-demo/, installs them into ./demo-root,
# indexes a copy of samples/docs, ranks the DB against one document and summarizes it.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh

# A build folder of its own with only the two programs the demo runs: no tests,
# benchmarks, fuzz targets, Qt windows or GNOME Files extension, so that a fresh machine
# compiles a few minutes rather than the whole tree, and build/ (tools/test.sh, the
# package) stays as it is.
build=build-demo
programs=(tessaly Tessaly-Preview)
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTESSALY_TESTS=OFF \
  -DTESSALY_BENCH=OFF -DTESSALY_FUZZ=OFF -DTESSALY_GUI=OFF -DTESSALY_NAUTILUS=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target "${programs[@]}"

# A plain install would want every program of the tree: install the scratch folder and
# the licence text (component "root") and each built program (its own component) only.
root=$PWD/demo-root
rm -rf "$root"
for component in root "${programs[@]}"; do
  cmake --install "$build" --prefix "$root" --component "$component" >/dev/null
done
mkdir -p "$root/documents"
cp -r samples/docs/. "$root/documents/"
export TESSALY_ROOT=$root
bin=$root/DeskLore

# Each has a near-duplicate in the samples, so the ranking shows a clear second hit.
query_en=$root/documents/en/bicycle-repair-short.txt
query_de=$root/documents/de/fahrradreparatur-kurz.txt

echo "== tessaly index $root/documents"
"$bin/tessaly" index "$root/documents"
echo
echo "== tessaly list"
"$bin/tessaly" list
for query in "$query_en" "$query_de"; do
  echo
  echo "== tessaly find $query --threshold 20"
  "$bin/tessaly" find "$query" --threshold 20
  echo
  echo "== Tessaly-Preview $query -n3"
  # Written in the encoding of the locale: UTF-8 on a UTF-8 terminal.
  "$bin/Tessaly-Preview" "$query" -n3
done
