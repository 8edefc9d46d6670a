#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package from a build folder (default build/), installs it with apt,
# uses it as an ordinary user made for the test, then purges it and checks that nothing
# of it is left. Needs root (re-runs itself with sudo); run after tools/test.sh.
#   tools/package-test.sh [BUILD-FOLDER]
# Every check prints PASS or FAIL with its cause; the exit status is 1 if any failed.
set -uo pipefail
cd "$(dirname "$0")/.."
source=$PWD
build=$(realpath -m "${1:-build}")

if [ ! -f "$build/CPackConfig.cmake" ]; then
  echo "package-test: $build holds no configured build (run tools/test.sh first)" >&2
  exit 2
fi
if [ "$(id -u)" -ne 0 ]; then
  # Build as the caller, so the build folder keeps its owner; install and test as root.
  cmake --build "$build" -j"$(nproc)" || exit 2
  exec sudo -- "$0" "$@"
fi

tools/install-deps.sh || exit 2
cmake --build "$build" -j"$(nproc)" || exit 2

failures=()
pass() { echo "PASS: $1"; }
fail() { echo "FAIL: $1"; failures+=("$1"); }
# check DESCRIPTION COMMAND...: passes when COMMAND succeeds, else shows its last lines.
check() {
  local what=$1 out
  shift
  if out=$("$@" 2>&1); then
    pass "$what"
  else
    fail "$what"$'\n'"$(tail -n 5 <<<"$out" | sed 's/^/      /')"
  fi
}

work=$(mktemp -d /tmp/tessaly-package-test.XXXXXX)
user=tstpkg$(tr -dc 'a-z0-9' </dev/urandom | head -c 8)
home=/home/$user
readonly_folder=""
runtime=""
cleanup() {
  if id "$user" >/dev/null 2>&1; then
    userdel -f -r "$user" >/dev/null 2>&1 || echo "package-test: could not remove user $user" >&2
  fi
  [ -n "$runtime" ] && rm -rf "$runtime"
  [ -n "$readonly_folder" ] && rm -rf "$readonly_folder"
  if dpkg-query -W -f='${Status}' tessaly 2>/dev/null | grep -q "ok installed"; then
    DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq tessaly >/dev/null 2>&1
  fi
  rm -rf "$work"
}
trap cleanup EXIT

if dpkg-query -W -f='${Status}' tessaly 2>/dev/null | grep -q "installed"; then
  echo "package-test: a tessaly package is already installed; purge it first" >&2
  trap - EXIT
  rm -rf "$work"
  exit 2
fi

echo "== building the package"
if ! (cd "$build" && cpack -G DEB -B "$work/cpack" >"$work/cpack.log" 2>&1); then
  tail -n 20 "$work/cpack.log"
  echo "package-test: cpack failed" >&2
  exit 1
fi
deb=$(ls "$work"/cpack/tessaly_*_*.deb 2>/dev/null | head -n 1)
if [ -z "$deb" ]; then
  echo "package-test: cpack made no tessaly_*.deb" >&2
  exit 1
fi
echo "$deb"

# The package's paths that exist before it is installed are shared folders (/usr/bin,
# /usr/share/applications, ...): only those may stay after the purge.
dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./|/|; s|/$||' | grep -v '^$' >"$work/debpaths"
while read -r path; do
  [ -e "$path" ] && echo "$path"
done <"$work/debpaths" >"$work/preexisting"

echo "== installing it with apt"
export DEBIAN_FRONTEND=noninteractive
if ! apt-get install -y -qq "$deb" >"$work/apt.log" 2>&1; then
  # Stale package lists: refresh them once.
  apt-get update -qq >/dev/null 2>&1
  if ! apt-get install -y -qq "$deb" >"$work/apt.log" 2>&1; then
    tail -n 20 "$work/apt.log"
    echo "package-test: apt-get install of the package failed" >&2
    exit 1
  fi
fi
dpkg -L tessaly | grep -v '^/\.$' >"$work/installed"

echo "== the installed layout"
missing=$(while read -r path; do [ -e "$path" ] || [ -L "$path" ] || echo "$path"; done <"$work/installed")
if [ -z "$missing" ]; then pass "every file dpkg lists is on disk"; else fail "dpkg lists files that are missing: $missing"; fi
for command in tessaly Tessaly-Preview Kinfold tessaly-summary; do
  target=$(readlink -f "/usr/bin/$command")
  if [ "$target" = "/usr/lib/tessaly/DeskLore/$command" ] && [ -x "$target" ]; then
    pass "/usr/bin/$command runs /usr/lib/tessaly/DeskLore/$command"
  else
    fail "/usr/bin/$command leads to '$target', not the program in /usr/lib/tessaly/DeskLore"
  fi
done
for converter in tescvbin tescvpdf tescvwrd tescvoox tescvodf tescvepub tescvrtf tescvmd tescvmail; do
  if [ -x "/usr/lib/tessaly/DeskLore/$converter" ] && [ ! -e "/usr/bin/$converter" ]; then
    pass "converter $converter in the program folder, not on PATH"
  else
    fail "converter $converter missing from /usr/lib/tessaly/DeskLore or put on PATH"
  fi
done
if [ -e /usr/lib/tessaly/tmp ]; then
  fail "/usr/lib/tessaly/tmp exists: scratch files belong in the users' folders"
else
  pass "no scratch folder in the install root"
fi
for size in 16x16 32x32 48x48 256x256 scalable; do
  for icon in tessaly-kinfold tessaly-summary; do
    if ls "/usr/share/icons/hicolor/$size/apps/$icon".* >/dev/null 2>&1; then
      pass "icon $size/$icon"
    else
      fail "icon $icon missing in /usr/share/icons/hicolor/$size/apps"
    fi
  done
done
for entry in /usr/share/applications/kinfold.desktop /usr/share/applications/tessaly-summary.desktop; do
  out=$(desktop-file-validate "$entry" 2>&1)
  if [ $? -eq 0 ] && [ -z "$out" ]; then pass "desktop-file-validate $entry"; else fail "desktop-file-validate $entry: $out"; fi
done
# Every Exec line of the entries and action files starts a program that is installed.
for file in /usr/share/applications/kinfold.desktop /usr/share/applications/tessaly-summary.desktop \
  /usr/share/kio/servicemenus/tessaly-*.desktop /usr/share/nemo/actions/tessaly-*.nemo_action \
  /usr/share/file-manager/actions/tessaly-*.desktop; do
  if [ ! -f "$file" ]; then
    fail "$file is missing"
    continue
  fi
  bad=""
  while read -r program; do
    [ -x "$program" ] || bad+=" $program"
  done < <(sed -n 's/^Exec=//p' "$file" | sed -E "s/^\"([^\"]*)\".*/\\1/; s/^'([^']*)'.*/\\1/; s/ .*//")
  if [ -z "$bad" ]; then pass "Exec lines of $file name installed programs"; else fail "$file starts what is not installed:$bad"; fi
done
extensiondir=$(pkg-config --variable=extensiondir libnautilus-extension-4 2>/dev/null)
if [ -n "$extensiondir" ] &&
   [ "$(readlink -f "$extensiondir/libtessaly-nautilus.so")" = /usr/lib/tessaly/DeskLore/libtessaly-nautilus.so ]; then
  pass "GNOME Files loads the extension from $extensiondir"
else
  fail "no link to the GNOME Files extension in '$extensiondir'"
fi

# What the install location holds before any program ran: modes, sizes and times.
snapshot() {
  find /usr/lib/tessaly "$@" -printf '%y %m %s %T@ %p\n' 2>/dev/null | sort
}
snapshot >"$work/before"

echo "== using it as the ordinary user $user"
useradd -m -s /bin/bash "$user" || { echo "package-test: useradd failed" >&2; exit 1; }
uid=$(id -u "$user")
runtime=/run/user/$uid
mkdir -p "$runtime" && chown "$user:" "$runtime" && chmod 700 "$runtime"
cp -r samples/docs "$home/docs"
cp converters/testdata/english.pdf "$home/docs/en/english.pdf"
chown -R "$user:" "$home/docs"
# A session's environment: XDG_RUNTIME_DIR set, the other XDG folders at their defaults.
as_user() {
  runuser -u "$user" -- env -i HOME="$home" USER="$user" LOGNAME="$user" SHELL=/bin/bash \
    PATH=/usr/local/bin:/usr/bin:/bin LANG=C.UTF-8 XDG_RUNTIME_DIR="$runtime" "$@"
}
data=$home/.local/share/tessaly
cache=$home/.cache/tessaly
scratch=$runtime/tessaly

query=$home/docs/en/bicycle-repair-short.txt
check "tessaly index ~/docs" as_user tessaly index "$home/docs"
if [ -f "$data/dbdescription.xml" ] && grep -qF "$home/docs" "$data/dbdescription.xml"; then
  pass "the catalogue is the user's: $data/dbdescription.xml"
else
  fail "no catalogue naming ~/docs in $data/dbdescription.xml (ls: $(ls -A "$data" 2>&1 | tr '\n' ' '))"
fi
out=$(as_user tessaly find "$query" --threshold 20 2>&1)
if grep -q "$home/docs/en/bicycle-repair.txt" <<<"$out"; then
  pass "tessaly find ranks the near-duplicate"
else
  fail "tessaly find $query: the near-duplicate bicycle-repair.txt is not among the hits"$'\n'"$(tail -n 5 <<<"$out")"
fi
# The build's lock files lie there; a build keeps its document list and converter
# output in a folder of its own there, gone once the build ends; the command line prints
# its hits from memory and writes no result file.
if compgen -G "$scratch/build-*.lock" >/dev/null && [ ! -e "$scratch/RankOutput.xml" ] &&
   [ -z "$(find "$scratch" -mindepth 1 -type d 2>/dev/null)" ]; then
  pass "scratch files in the user's runtime folder $scratch"
else
  fail "no build lock in $scratch, a result file, or a build's scratch folder left there (ls: $(ls -A "$scratch" 2>&1 | tr '\n' ' '))"
fi
out=$(as_user Tessaly-Preview "$query" -n3 2>&1)
if [ $? -eq 0 ] && grep -qi "tyre" <<<"$out"; then
  pass "Tessaly-Preview summarizes a text document"
else
  fail "Tessaly-Preview $query gave no summary:"$'\n'"$(tail -n 5 <<<"$out")"
fi
out=$(as_user Tessaly-Preview "$home/docs/en/english.pdf" -n2 2>&1)
if [ $? -eq 0 ] && [ "$(grep -c '[a-z]' <<<"$out")" -ge 1 ]; then
  pass "Tessaly-Preview summarizes a PDF through the installed converter"
else
  fail "Tessaly-Preview english.pdf gave no summary:"$'\n'"$(tail -n 5 <<<"$out")"
fi
# The windows run offscreen; one that is still up after a while has found its libraries,
# plug-ins and (Kinfold) the web engine's process.
as_user env QT_QPA_PLATFORM=offscreen timeout 15 tessaly-summary "$home/docs/en/english.pdf" \
  >"$work/summary.log" 2>&1
status=$?
if [ $status -eq 124 ]; then pass "tessaly-summary runs (offscreen, ended after 15 s)"; else
  fail "tessaly-summary ended with status $status before 15 s:"$'\n'"$(tail -n 5 "$work/summary.log")"
fi
as_user env QT_QPA_PLATFORM=offscreen QTWEBENGINE_CHROMIUM_FLAGS="--no-sandbox --disable-gpu" \
  timeout 20 Kinfold "-x$query" >"$work/kinfold.log" 2>&1
status=$?
if [ $status -eq 124 ]; then pass "Kinfold runs (offscreen, ended after 20 s)"; else
  fail "Kinfold ended with status $status before 20 s:"$'\n'"$(tail -n 5 "$work/kinfold.log")"
fi

# A folder the user cannot write: its index goes below the user's cache folder.
readonly_folder=$(mktemp -d /var/tmp/tessaly-readonly.XXXXXX)
cp -r samples/docs/en/. "$readonly_folder/"
chmod -R a+rX,go-w "$readonly_folder"
snapshot_readonly() { find "$readonly_folder" -printf '%y %m %s %T@ %p\n' | sort; }
snapshot_readonly >"$work/readonly-before"
check "tessaly index of a folder the user cannot write" as_user tessaly index "$readonly_folder"
if snapshot_readonly | cmp -s - "$work/readonly-before"; then
  pass "nothing written into the read-only folder"
else
  fail "the read-only folder changed: $(snapshot_readonly | diff "$work/readonly-before" - | tail -n 5)"
fi
cached=$(find "$cache" -name '*.idx' 2>/dev/null | head -n 1)
if [ -n "$cached" ]; then pass "its index lies in the user's cache: $cached"; else
  fail "no index files below $cache (ls: $(ls -A "$cache" 2>&1 | tr '\n' ' '))"
fi
out=$(as_user tessaly find "$readonly_folder/bicycle-repair-short.txt" --db "$readonly_folder" --threshold 20 2>&1)
if grep -q "$readonly_folder/bicycle-repair.txt" <<<"$out"; then
  pass "tessaly find searches the cached index"
else
  fail "tessaly find in the read-only folder's DB: no near-duplicate"$'\n'"$(tail -n 5 <<<"$out")"
fi
check "tessaly remove --delete-index of the read-only folder's DB" \
  as_user tessaly remove "$readonly_folder" --delete-index
if [ -z "$cached" ]; then
  fail "remove --delete-index unchecked: there was no cached index to delete"
elif [ -z "$(find "$cache" -name '*.idx' 2>/dev/null)" ] &&
   ! as_user tessaly list 2>/dev/null | grep -qF "$readonly_folder"; then
  pass "the DB and its cached index are gone"
else
  fail "after remove --delete-index the DB is still listed or index files remain below $cache"
fi

# The per-user actions (for Thunar, say) name the same programs as the package's files.
check "tessaly desktop install as the user" as_user tessaly desktop install
same=1
for file in /usr/share/kio/servicemenus/tessaly-*.desktop /usr/share/file-manager/actions/tessaly-*.desktop \
  /usr/share/nemo/actions/tessaly-*.nemo_action; do
  relative=${file#/usr/share/}
  if ! diff <(grep '^Exec=' "$file") <(grep '^Exec=' "$home/.local/share/$relative" 2>/dev/null) >/dev/null; then
    same=0
    fail "Exec lines of $file differ from the user's $relative"
  fi
done
[ $same -eq 1 ] && pass "the package's action files start what tessaly desktop install writes"
check "tessaly desktop uninstall as the user" as_user tessaly desktop uninstall

if snapshot | diff "$work/before" - >"$work/changed"; then
  pass "nothing written to /usr/lib/tessaly"
else
  fail "the install location changed:"$'\n'"$(head -n 10 "$work/changed")"
fi
extra=$(find /usr/lib/tessaly | sort | comm -23 - <(sort "$work/installed"))
if [ -z "$extra" ]; then pass "/usr/lib/tessaly holds only the package's files"; else
  fail "files in /usr/lib/tessaly that are not the package's: $extra"
fi

echo "== purging it"
userdel -f -r "$user" >/dev/null 2>&1
if apt-get purge -y -qq tessaly >"$work/purge.log" 2>&1; then pass "apt-get purge tessaly"; else
  fail "apt-get purge tessaly:"$'\n'"$(tail -n 5 "$work/purge.log")"
fi
left=$(while read -r path; do
  grep -qxF "$path" "$work/preexisting" && continue
  if [ -e "$path" ] || [ -L "$path" ]; then echo "$path"; fi
done <"$work/installed")
if [ -z "$left" ]; then pass "no file of the package is left"; else fail "left after the purge: $left"; fi

echo
if [ ${#failures[@]} -eq 0 ]; then
  echo "package-test: all checks passed"
  exit 0
fi
echo "package-test: ${#failures[@]} check(s) failed:"
printf '  - %s\n' "${failures[@]%%$'\n'*}"
exit 1
