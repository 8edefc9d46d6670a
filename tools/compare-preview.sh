#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the Linux and the Windows (under Wine) Tessaly-Preview on the sample documents
# with a few option sets and fails when a summary differs (Windows line ends aside).
#   tools/compare-preview.sh LINUX_PROGRAM WINDOWS_PROGRAM
set -euo pipefail
cd "$(dirname "$0")/.."
linux=$1
windows=$2
failures=0
count=0
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
while IFS= read -r document; do
  for options in "" "-n2 -q -o" "-p20" "-n4 -s0"; do
    # shellcheck disable=SC2086 # the option sets are meant to split
    # The C locale: the Linux program then writes ISO-8859-1, as the Windows one does.
    (cd "$(dirname "$document")" && LC_ALL=C "$linux" "$(basename "$document")" $options) \
      >"$scratch/linux.txt" 2>&1 || true
    # shellcheck disable=SC2086
    (cd "$(dirname "$document")" && wine "$windows" "$(basename "$document")" $options) \
      2>&1 | tr -d '\r' >"$scratch/windows.txt" || true
    count=$((count + 1))
    if ! cmp -s "$scratch/linux.txt" "$scratch/windows.txt"; then
      failures=$((failures + 1))
      echo "DIFFERENT: $document $options"
      diff "$scratch/linux.txt" "$scratch/windows.txt" | head -20 || true
    fi
  done
done < <(find samples/docs -type f \( -name '*.txt' -o -name '*.htm' -o -name '*.xml' \) | sort)
echo "Tessaly-Preview: $((count - failures)) of $count summaries equal on Linux and Windows"
[[ $failures == 0 ]]
