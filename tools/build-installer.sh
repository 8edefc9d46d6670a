#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Windows installer from a built Windows tree.
#   tools/build-installer.sh BUILD-WIN OUT.exe
# Stages the tree with `cmake --install`, lists the staged program folder for the
# installer and its uninstaller, and runs makensis on installer/tessaly.nsi.
set -euo pipefail
if [[ $# != 2 ]]; then
  echo "usage: $0 BUILD-WIN OUT.exe" >&2
  exit 2
fi
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "$1" && pwd)
out=$(realpath -m "$2")
command -v makensis >/dev/null || { echo "build-installer: makensis is missing (apt-get install nsis)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
staging="$work/staging"
cmake --install "$build" --prefix "$staging" >/dev/null
if [[ ! -d $staging/DeskLore ]]; then
  echo "build-installer: $build installs no DeskLore folder" >&2
  exit 1
fi

# NSIS strings: '$' is written '$$'.
nsis_text() { printf '%s' "${1//\$/\$\$}"; }

# Two macros: InstallFiles writes every staged file of DeskLore (with its subfolders) below
# $INSTDIR\DeskLore; RemoveFiles deletes the same files and then the subfolders, deepest
# first, leaving a folder that holds anything else.
list="$work/files.nsh"
{
  echo '!macro InstallFiles'
  (cd "$staging/DeskLore" && find . -type f | LC_ALL=C sort) | while read -r file; do
    relative=${file#./}
    folder=$(dirname "$relative")
    target='$INSTDIR\DeskLore'
    [[ $folder != . ]] && target+="\\$(nsis_text "${folder//\//\\}")"
    echo "  SetOutPath \"$target\""
    echo "  File \"$(nsis_text "$staging/DeskLore/$relative")\""
  done
  echo '!macroend'
  echo '!macro RemoveFiles'
  (cd "$staging/DeskLore" && find . -type f | LC_ALL=C sort) | while read -r file; do
    relative=${file#./}
    echo "  Delete \"\$INSTDIR\\DeskLore\\$(nsis_text "${relative//\//\\}")\""
  done
  (cd "$staging/DeskLore" && find . -mindepth 1 -type d | LC_ALL=C sort -r) | while read -r folder; do
    relative=${folder#./}
    echo "  RMDir \"\$INSTDIR\\DeskLore\\$(nsis_text "${relative//\//\\}")\""
  done
  echo '!macroend'
} >"$list"

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
[[ -n $version ]] || version=0.0.0
mkdir -p "$(dirname "$out")"
makensis -V2 -INPUTCHARSET UTF8 -DSTAGING="$staging" -DFILELIST="$list" -DVERSION="$version" \
  -DOUTFILE="$out" "$root/installer/tessaly.nsi"
echo "build-installer: wrote $out (version $version)"
