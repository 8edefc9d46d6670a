#!/usr/bin/env bash
# The main job on the bundled sample documents: sets up a fresh Debian 12 machine,
# builds and installs Tessaly into ./demo-root, indexes a copy of samples/docs, ranks
# the DB against one document and summarizes it.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)"

root=$PWD/demo-root
rm -rf "$root"
cmake --install build --prefix "$root" >/dev/null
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
