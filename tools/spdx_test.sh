#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Tests tools/spdx.sh on a small git tree of its own: which files get the licence line and
# where, that a second run changes nothing, and what --check reports.
set -uo pipefail
script=$(cd "$(dirname "$0")" && pwd)/spdx.sh
if ! command -v git >/dev/null; then
  echo "spdx_test: git is missing: no test tree can be made" >&2
  exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
tree=$work/tree
mkdir -p "$tree"
git -C "$tree" init -q

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

cpp='// SPDX-License-Identifier: GPL-3.0-or-later'
hash='# SPDX-License-Identifier: GPL-3.0-or-later'

# path | content before | content expected after one run
cases=(
  "src/unit.cpp"             $'// A unit.\nint a;\n'             "$cpp"$'\n// A unit.\nint a;\n'
  "src/empty.h"              ''                                  "$cpp"$'\n'
  "src/tagged.h"             "$cpp"$'\n#pragma once\n'           "$cpp"$'\n#pragma once\n'
  "vendor/other.h"           $'// SPDX-License-Identifier: MIT\n' $'// SPDX-License-Identifier: MIT\n'
  "win/types.idl"            $'import "x.idl";\n'                "$cpp"$'\nimport "x.idl";\n'
  "CMakeLists.txt"           $'project(x)\n'                     "$hash"$'\nproject(x)\n'
  "cmake/Helpers.cmake"      $'# Helpers.\n'                     "$hash"$'\n# Helpers.\n'
  "tools/run.sh"             $'#!/bin/sh\necho hi\n'             $'#!/bin/sh\n'"$hash"$'\necho hi\n'
  "tools/gen.py"             $'#!/usr/bin/env python3\n# -*- coding: latin-1 -*-\nprint(1)\n' \
                             $'#!/usr/bin/env python3\n# -*- coding: latin-1 -*-\n'"$hash"$'\nprint(1)\n'
  "tools/plain.py"           $'print(1)\n'                       "$hash"$'\nprint(1)\n'
  ".ci/run"                  '#!/bin/bash'                       $'#!/bin/bash\n'"$hash"$'\n'
  "gui/app.desktop.in"       $'[Desktop Entry]\n'                "$hash"$'\n[Desktop Entry]\n'
  "installer/setup.nsi"      $'Name x\r\nOutFile y\r\n'          $'; SPDX-License-Identifier: GPL-3.0-or-later\r\nName x\r\nOutFile y\r\n'
  # Data and formats without a comment on their first line stay as they are.
  "fuzz/corpus/cmd/seed"     $'#!not a script\n'                 $'#!not a script\n'
  "package/copyright"        $'Format: x\n'                      $'Format: x\n'
  "package/overrides"        $'# not a script\n'                 $'# not a script\n'
  "samples/notes.txt"        $'Notes.\n'                         $'Notes.\n'
  "gui/page.html"            $'<html></html>\n'                  $'<html></html>\n'
  "gui/window_en.ts"         $'<?xml version="1.0"?>\n'          $'<?xml version="1.0"?>\n'
  "package/changelog.in"     $'tessaly (1.0) unstable\n'         $'tessaly (1.0) unstable\n'
  "win/extension.def"        $'EXPORTS\n'                        $'EXPORTS\n'
  "README.md"                $'# Title\n'                        $'# Title\n'
)
for ((i = 0; i < ${#cases[@]}; i += 3)); do
  mkdir -p "$tree/$(dirname "${cases[i]}")"
  printf '%s' "${cases[i + 1]}" >"$tree/${cases[i]}"
done
chmod +x "$tree/tools/run.sh" "$tree/.ci/run"
git -C "$tree" add -A
# Not tracked: never touched.
printf 'int b;\n' >"$tree/src/untracked.cpp"

if ! out=$(bash "$script" "$tree" 2>&1); then
  fail "the first run failed: $out"
fi
for ((i = 0; i < ${#cases[@]}; i += 3)); do
  path=${cases[i]}
  expected=${cases[i + 2]}
  actual=$(cat "$tree/$path"; echo x)
  actual=${actual%x}
  if [[ $actual != "$expected" ]]; then
    fail "$path: expected $(printf '%q' "$expected"), got $(printf '%q' "$actual")"
  fi
  # Only the files it changed are named.
  changed=false
  [[ ${cases[i + 1]} != "$expected" ]] && changed=true
  named=false
  grep -qxF "added: $path" <<<"$out" && named=true
  [[ $changed == "$named" ]] || fail "$path: changed $changed, but named in the output: $named"
done
[[ $(cat "$tree/src/untracked.cpp") == "int b;" ]] || fail "an untracked file was changed"
[[ -x $tree/tools/run.sh && -x $tree/.ci/run ]] || fail "a script lost its executable mode"

# A second run changes nothing and names nothing.
before=$(cd "$tree" && find . -path ./.git -prune -o -type f -print0 | sort -z | xargs -0 md5sum)
out=$(bash "$script" "$tree" 2>&1) || fail "the second run failed: $out"
[[ -z $out ]] || fail "the second run reported changes: $out"
after=$(cd "$tree" && find . -path ./.git -prune -o -type f -print0 | sort -z | xargs -0 md5sum)
[[ $before == "$after" ]] || fail "the second run changed files"

# --check: passes on the tagged tree, fails naming each source that lost its line, and
# changes nothing itself.
out=$(bash "$script" --check "$tree" 2>&1) || fail "--check fails on a fully tagged tree: $out"
printf 'int a;\n' >"$tree/src/unit.cpp"
printf '#!/bin/sh\necho hi\n' >"$tree/tools/run.sh"
out=$(bash "$script" --check "$tree" 2>&1)
status=$?
[[ $status == 1 ]] || fail "--check exits $status with two sources lacking the line, expected 1"
for path in src/unit.cpp tools/run.sh; do
  grep -qxF "no licence line: $path" <<<"$out" || fail "--check does not name $path: $out"
done
[[ $(grep -c '^no licence line: ' <<<"$out") == 2 ]] || fail "--check names other files: $out"
[[ $(cat "$tree/src/unit.cpp") == "int a;" ]] || fail "--check changed a file"

# Outside a git work tree there is nothing to list: skipped (77), not passed.
mkdir "$work/plain"
bash "$script" --check "$work/plain" >/dev/null 2>&1
status=$?
[[ $status == 77 ]] || fail "--check outside a git tree exits $status, expected 77"

if ((failures > 0)); then
  echo "spdx_test: $failures failure(s)"
  exit 1
fi
echo "spdx_test: all checks passed"
