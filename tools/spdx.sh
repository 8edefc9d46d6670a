#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Gives every tracked source of the tree its licence line, or checks that each has it.
#   tools/spdx.sh [TREE]          adds the line where it is missing, names each file changed
#   tools/spdx.sh --check [TREE]  changes nothing; names each source without it, exit 1 if any
# TREE is a git work tree (default: the one this script lies in); exit 77 when it is none.
#
# Which sources, and the line each gets (a file that has any SPDX-License-Identifier line
# in that place is left as it is, so a second run changes nothing):
#   C++ sources and headers, IDL, resource scripts (.rc, .rc.in), JavaScript:
#     "// SPDX-License-Identifier: GPL-3.0-or-later" as the first line
#   shell scripts, CMake files, Python, desktop-entry templates (.desktop.in), and any file
#     without extension that starts with "#!":
#     "# SPDX-License-Identifier: GPL-3.0-or-later" as the first line, or right after
#     "#!" (and after a Python coding line, which must stay on line 1 or 2)
#   NSIS scripts: "; SPDX-License-Identifier: GPL-3.0-or-later" as the first line
# Everything else is data or cannot take a comment on its first line and is left alone:
# samples, test data and fuzz corpora, translations (.ts), Qt resource lists, HTML, SVG,
# manual pages, the Debian changelog template, module-definition files, the README.
set -euo pipefail

check=false
if [[ ${1:-} == --check ]]; then
  check=true
  shift
fi
if [[ $# -gt 1 || ${1:-} == -* ]]; then
  echo "usage: $0 [--check] [TREE]" >&2
  exit 2
fi
tree=${1:-$(dirname "$0")/..}
if ! command -v git >/dev/null; then
  echo "spdx: git is missing: the tracked files cannot be listed" >&2
  exit 77
fi
if ! git -C "$tree" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  echo "spdx: $tree is not a git work tree: the tracked files cannot be listed" >&2
  exit 77
fi
cd "$(git -C "$tree" rev-parse --show-toplevel)"

identifier="SPDX-License-Identifier: GPL-3.0-or-later"

# comment_of PATH: sets marker to the comment marker of a source, or to nothing for a
# file left alone. (Results go through variables: a subshell per file would make the
# check of the whole tree slow.)
comment_of() {
  local path=$1 name=${1##*/} first
  marker=""
  case $name in
    *.cpp | *.cc | *.cxx | *.c | *.h | *.hpp | *.idl | *.rc | *.rc.in | *.js) marker="//" ;;
    CMakeLists.txt | *.cmake | *.sh | *.py | *.desktop.in) marker="#" ;;
    *.nsi | *.nsh) marker=";" ;;
    *.*) ;;
    *)
      # Scripts without extension (.ci/run); the corpora hold files of any first bytes.
      case /$path in
        */corpus/* | */testdata/* | /samples/*) return 0 ;;
      esac
      IFS= read -r first <"$path" || true
      if [[ $first == '#!'* ]]; then marker="#"; fi
      ;;
  esac
}

# lines_before PATH MARKER: sets skip to the number of leading lines the licence line goes
# below: a "#!" line, and a Python coding declaration right after it or on line 1.
lines_before() {
  local path=$1 marker=$2 line1="" line2=""
  { IFS= read -r line1 || true; IFS= read -r line2 || true; } <"$path"
  line1=${line1%$'\r'}
  line2=${line2%$'\r'}
  local coding='^#.*coding[:=]'
  skip=0
  if [[ $marker == "#" && $line1 == '#!'* ]]; then
    skip=1
    if [[ $path == *.py && $line2 =~ $coding ]]; then skip=2; fi
  elif [[ $marker == "#" && $path == *.py && $line1 =~ $coding ]]; then
    skip=1
  fi
}

# has_line PATH MARKER SKIP: whether line SKIP+1 is a licence line with this marker.
has_line() {
  local path=$1 marker=$2 skip=$3 line="" i
  {
    for ((i = 0; i <= skip; i++)); do
      IFS= read -r line || { line=""; break; }
    done
  } <"$path"
  [[ $line == "$marker SPDX-License-Identifier: "* ]]
}

# add_line PATH MARKER SKIP: writes the licence line below the first SKIP lines, in the
# file's own line ends. The file is rewritten in place, so its mode stays.
add_line() {
  local path=$1 marker=$2 skip=$3 first="" eol=$'\n' content
  IFS= read -r first <"$path" || true
  [[ $first == *$'\r' ]] && eol=$'\r\n'
  content=$(
    head -n "$skip" "$path"
    # A last line without its line end gets one before the licence line follows it.
    if ((skip > 0)) && [[ $(head -n "$skip" "$path" | tail -c 1 | od -An -c) != *'\n'* ]]; then
      printf '%s' "$eol"
    fi
    printf '%s %s%s' "$marker" "$identifier" "$eol"
    tail -n +"$((skip + 1))" "$path"
    echo x # keeps the file's trailing line ends through the command substitution
  )
  printf '%s' "${content%x}" >"$path"
}

missing=0
while IFS= read -r -d '' path; do
  [[ -f $path && ! -L $path ]] || continue
  comment_of "$path"
  [[ -n $marker ]] || continue
  lines_before "$path" "$marker"
  has_line "$path" "$marker" "$skip" && continue
  missing=$((missing + 1))
  if $check; then
    echo "no licence line: $path"
  else
    add_line "$path" "$marker" "$skip"
    echo "added: $path"
  fi
done < <(git ls-files -z)

if $check && ((missing > 0)); then
  echo "spdx: $missing tracked source(s) lack the line \"$identifier\"; tools/spdx.sh adds it" >&2
  exit 1
fi
exit 0
