#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Windows installer from a built Windows tree and tests it under Wine, headless:
# silent install, files, registry, a summary by the installed program, silent uninstall.
#   tools/installer-test.sh BUILD-WIN        prints PASS/FAIL lines; exit 1 on any failure
set -uo pipefail
if [[ $# != 1 ]]; then
  echo "usage: $0 BUILD-WIN" >&2
  exit 2
fi
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "$1" && pwd)

work=$(mktemp -d)
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winedbg.exe=d"
export WINEPREFIX="$work/wineprefix"
export DISPLAY=
xvfb_pid=
linux_docs=""
trap 'wineserver -k >/dev/null 2>&1; [[ -n $xvfb_pid ]] && kill "$xvfb_pid"; rm -rf "$work" ${linux_docs:+"$linux_docs"}' EXIT
# The installed finder needs a screen for its window: a virtual one, when Xvfb is there,
# for the whole run, so every Wine process of the prefix sees the same display.
if command -v Xvfb >/dev/null; then
  Xvfb -displayfd 3 -screen 0 1024x768x24 3>"$work/display" >/dev/null 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 50); do [[ -s $work/display ]] && break; sleep 0.1; done
  [[ -s $work/display ]] && export DISPLAY=":$(head -n 1 "$work/display")"
fi

failures=0
pass() { echo "PASS: $*"; }
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
finish() {
  if [[ $failures == 0 ]]; then echo "installer-test: all checks passed"; exit 0; fi
  echo "installer-test: $failures check(s) failed"
  exit 1
}

installer="$work/tessaly-setup.exe"
if ! bash "$root/tools/build-installer.sh" "$build" "$installer" >"$work/build.log" 2>&1; then
  cat "$work/build.log"
  fail "the installer could not be built"
  finish
fi
pass "installer built"
# The files the installer must put into DeskLore: what the Windows tree installs there.
cmake --install "$build" --prefix "$work/staging" >/dev/null
mapfile -t staged < <(cd "$work/staging/DeskLore" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)

mkdir -p "$WINEPREFIX"
wineserver -p >/dev/null 2>&1
wine cmd /c exit 0 </dev/null >/dev/null 2>&1

# Not the default folder, to see that /D= is taken. Without a blank: Wine quotes an
# argument with a blank, and NSIS takes /D= only unquoted.
win_root='C:\Tessaly-Test\Root'
unix_root="$WINEPREFIX/drive_c/Tessaly-Test/Root"

# reg_value KEY NAME: the data of a string value in the 64-bit view, empty if missing;
# NAME "" reads the default value.
reg_value() {
  local option=(/v "$2")
  [[ -z $2 ]] && option=(/ve)
  wine reg query "$1" "${option[@]}" /reg:64 </dev/null 2>/dev/null | tr -d '\r' |
    sed -n 's/^ *[^ ].*  *REG_[A-Z_]*  *//p' | head -n 1
}
key_exists() { wine reg query "$1" /reg:64 </dev/null >/dev/null 2>&1; }

products=(Kinfold Glimpse Preview)
declare -A dlls=([TessalyC.dll]="{4A8E2B74-3C5D-11d6-9F12-6B7C8D9E0101}"
                 [TessalyDFR.dll]="{93E4B2C8-1A6F-4d52-8B07-E5D1C3F49A26}"
                 [TessalyT.dll]="{4A8E2B71-3C5D-11d6-9F12-6B7C8D9E0101}")
approved='HKLM\Software\Microsoft\Windows\CurrentVersion\Shell Extensions\Approved'
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Tessaly'

# --- silent install ---
if timeout 120 wine "$installer" /S "/D=$win_root" </dev/null >"$work/install.log" 2>&1; then
  pass "silent install exits 0"
else
  fail "silent install failed (exit $?): $(tail -n 3 "$work/install.log")"
fi

missing=()
for file in "${staged[@]}"; do
  [[ -f $unix_root/DeskLore/$file ]] || missing+=("$file")
done
# What the Explorer extensions and programs load from the program folder, whatever the
# tree staged: the three extensions, the summarizer, the converters, the menu bitmap.
for file in TessalyDFR.dll TessalyC.dll TessalyT.dll Tessaly-Preview.exe tescvbin.exe \
            tescvwrd.exe tescvoox.exe tescvodf.exe tescvepub.exe tescvrtf.exe tescvmd.exe \
            tescvmail.exe TessalyC.bmp; do
  [[ -f $unix_root/DeskLore/$file ]] || missing+=("$file (needed at run time)")
done
if [[ ${#missing[@]} == 0 ]]; then
  pass "all ${#staged[@]} staged files are installed in DeskLore"
else
  fail "missing in $win_root\\DeskLore: ${missing[*]}"
fi
if [[ -d $unix_root/tmp && -z $(ls -A "$unix_root/tmp") ]]; then
  pass "empty tmp folder created"
else
  fail "no empty tmp folder in $win_root"
fi
[[ -f $unix_root/Uninstall.exe ]] && pass "uninstaller written" || fail "no Uninstall.exe in $win_root"

for product in "${products[@]}"; do
  value=$(reg_value "HKLM\\Software\\Tessaly\\$product" Path)
  if [[ $value == "$win_root" ]]; then
    pass "HKLM\\Software\\Tessaly\\$product Path = $value"
  else
    fail "HKLM\\Software\\Tessaly\\$product Path is '$value', expected '$win_root'"
  fi
done
for dll in "${!dlls[@]}"; do
  clsid=${dlls[$dll]}
  server=$(reg_value "HKCR\\CLSID\\$clsid\\InprocServer32" "")
  if [[ ${server,,} == "${win_root,,}\\desklore\\${dll,,}" ]]; then
    pass "$dll registered: CLSID\\$clsid\\InprocServer32 = $server"
  else
    fail "$dll: CLSID\\$clsid\\InprocServer32 is '$server', expected '$win_root\\DeskLore\\$dll'"
  fi
  [[ -n $(reg_value "$approved" "$clsid") ]] && pass "$dll on the approved list" ||
    fail "$dll: no value $clsid in the approved list"
done
location=$(reg_value "$uninstall_key" InstallLocation)
uninstall_string=$(reg_value "$uninstall_key" UninstallString)
if [[ $location == "$win_root" && $uninstall_string == "\"$win_root\\Uninstall.exe\"" ]]; then
  pass "uninstall key names $location"
else
  fail "uninstall key: InstallLocation '$location', UninstallString '$uninstall_string'"
fi

# The installed summarizer finds its install root through the registry and writes its
# summary to standard output.
sample="$root/samples/docs/de/fahrradreparatur.txt"
cp "$sample" "$WINEPREFIX/drive_c/sample.txt"
summary=$(timeout 60 wine "$win_root\\DeskLore\\Tessaly-Preview.exe" 'C:\sample.txt' </dev/null 2>"$work/preview.err")
status=$?
if [[ $status == 0 && -n ${summary//[[:space:]]/} ]]; then
  pass "installed Tessaly-Preview.exe summarizes $(basename "$sample") ($(wc -l <<<"$summary") lines)"
else
  fail "installed Tessaly-Preview.exe: exit $status, output '${summary:0:200}', errors '$(head -c 200 "$work/preview.err")'"
fi

# --- the installed finder, end to end ---
# Started as the Explorer extension starts it (the raw line -x"<path>" -t"<root>"), driven
# by kinfold_driver: clicks, message boxes, each step with a timeout.
kinfold="$win_root\\DeskLore\\Kinfold.exe"
driver="$build/finder/win/kinfold_driver.exe"
links=$(find "$WINEPREFIX/drive_c" -name 'Tessaly Kinfold.lnk' 2>/dev/null)
if [[ -f $unix_root/DeskLore/Kinfold.exe ]]; then
  [[ -n $links ]] && pass "start-menu entry for Kinfold.exe created" ||
    fail "no start-menu entry 'Tessaly Kinfold.lnk' after the install"
fi
docs_win='C:\Kinfold-Docs'
docs_unix="$WINEPREFIX/drive_c/Kinfold-Docs"
# kinfold_run SECONDS ARGUMENTS STEPS...: starts Kinfold.exe with ARGUMENTS, runs each
# STEP (a driver command line), and prints the driver's "exit N" of Kinfold.
kinfold_run() {
  local seconds=$1 arguments=$2 step
  shift 2
  timeout $((seconds + 30)) wine "$driver" run "$seconds" "\"$kinfold\" $arguments" \
    </dev/null >"$work/kinfold.exit" 2>&1 &
  local runner=$!
  for step in "$@"; do
    eval "timeout $((seconds + 10)) wine \"\$driver\" $step" </dev/null >>"$work/kinfold.steps" 2>&1 ||
      echo "step failed: $step" >>"$work/kinfold.steps"
  done
  wait "$runner"
  tr -d '\r' <"$work/kinfold.exit"
}
# index_build: builds the DB of the sample folder through the window, which builds the
# folder it is started with: the "DB erstellt." message answered, then "&Beenden".
index_build() {
  : >"$work/kinfold.steps"
  kinfold_run 120 "-x\"$docs_win\" -t\"$win_root\"" \
    'answer "Tessaly Kinfold" 110' 'click "Tessaly - Kinfold" 1 30'
}
if [[ ! -f $unix_root/DeskLore/Kinfold.exe ]]; then
  echo "installer-test: no Kinfold.exe staged, the finder is not run"
elif [[ -z ${DISPLAY:-} ]]; then
  fail "no Xvfb for the finder's window (apt: xvfb); Kinfold.exe not run"
else
  cp -r "$root/samples/docs/de" "$docs_unix"
  first=$(index_build)
  db=$(cd "$docs_unix" && ls -d ./*_mdx 2>/dev/null | head -n 1 | sed 's|^\./||')
  if [[ $first == "exit 1" && -n $db ]] && grep -q '^DB erstellt\.' "$work/kinfold.steps"; then
    pass "installed Kinfold.exe builds the DB $db of $docs_win and ends with code 1"
  else
    fail "Kinfold.exe index build: '$first', DB '${db:-none}', steps: $(tr -d '\r' <"$work/kinfold.steps" | head -c 300)"
  fi
  if [[ -n $db ]]; then
    mkdir -p "$work/first"
    cp "$docs_unix/$db/$db".{vec,idx} "$work/first/"
    second=$(index_build)
    if [[ $second == "exit 1" ]] && cmp -s "$work/first/$db.vec" "$docs_unix/$db/$db.vec" &&
       cmp -s "$work/first/$db.idx" "$docs_unix/$db/$db.idx"; then
      pass "a second build of $db writes the same vector and slot index files, byte for byte"
    else
      fail "the second build of $db ('$second') wrote other .vec or .idx files"
    fi
  fi
  # The Linux build of the same documents, when there is one. Both folder walks take
  # entries in directory order, which Wine gives by name and Linux file systems in their
  # own way; and ".idx" holds record offsets, which follow the paths' lengths. So the
  # Linux copy lies in a tmpfs folder whose path is as long as C:\Kinfold-Docs, its
  # entries created in reverse name order (tmpfs lists the newest first).
  native_cli="$root/build/cli/tessaly"
  linux_docs=""
  if [[ -n $db && -x $native_cli && -d /dev/shm ]]; then
    mkdir -p "$work/linux/root/DeskLore" "$work/linux/root/tmp"
    linux_docs=$(mktemp -d /dev/shm/kdXXXX)
    (cd "$root/samples/docs/de" && find . -mindepth 1 | LC_ALL=C sort -r) | while read -r entry; do
      mkdir -p "$(dirname "$linux_docs/$entry")"
      if [[ -d $root/samples/docs/de/$entry ]]; then
        mkdir -p "$linux_docs/$entry"
      else
        cp "$root/samples/docs/de/$entry" "$linux_docs/$entry"
      fi
    done
    "$native_cli" index "$linux_docs" -t "$work/linux/root" >/dev/null 2>&1
    linux_db=$(cd "$linux_docs" && ls -d ./*_mdx | head -n 1 | sed 's|^\./||')
    if cmp -s "$linux_docs/$linux_db/$linux_db.vec" "$docs_unix/$db/$db.vec" &&
       cmp -s "$linux_docs/$linux_db/$linux_db.idx" "$docs_unix/$db/$db.idx"; then
      pass "the vector and slot index files equal the Linux build's byte for byte"
    else
      fail "the .vec or .idx file differs from the Linux build's of the same documents"
    fi
  fi

  # Find mode: the result file's votes and order, against the Linux `tessaly find`.
  rm -f "$unix_root/tmp/RankOutput.xml"
  : >"$work/kinfold.steps"
  found=$(kinfold_run 120 "-x\"$docs_win\\fahrradreparatur.txt\" -t\"$win_root\"" \
    'wait-file "C:\\Tessaly-Test\\Root\\tmp\\RankOutput.xml" 90' 'click "Tessaly - Kinfold" 1 30')
  # One "vote file-name" line per hit, in file order.
  hits=$(tr -d '\r' <"$unix_root/tmp/RankOutput.xml" 2>/dev/null |
    sed -n 's|.*<vote>\(.*\)</vote>.*|\1|p; s|.*<link><!\[CDATA\[.*\\\(.*\)\]\]></link>.*|\1|p' |
    paste -d ' ' - -)
  if [[ $found == "exit 1" && $(head -n 1 <<<"$hits") == "100 fahrradreparatur.txt" ]]; then
    pass "installed Kinfold.exe finds $(wc -l <<<"$hits") similar documents, the document itself first"
  else
    fail "Kinfold.exe find: '$found', hits '$hits', steps: $(tr -d '\r' <"$work/kinfold.steps" | head -c 300)"
  fi
  if [[ -x $native_cli && -n ${linux_db:-} && -n $linux_docs ]]; then
    expected=$("$native_cli" find "$linux_docs/fahrradreparatur.txt" \
      -t "$work/linux/root" 2>/dev/null | awk -F '\t' '{ n = split($2, p, "/"); print $1 " " p[n] }')
    if [[ -n $hits && $hits == "$expected" ]]; then
      pass "RankOutput.xml holds the votes and order of the Linux tessaly find"
    else
      fail "RankOutput.xml hits '$hits' differ from tessaly find's '$expected'"
    fi
  else
    echo "installer-test: no Linux build/cli/tessaly, the finder's hits are not compared"
  fi
fi

# A second installation elsewhere would orphan the first one's files and registrations:
# the installer refuses it and writes nothing.
if timeout 60 wine "$installer" /S '/D=C:\Tessaly-Second' </dev/null >/dev/null 2>&1; then
  fail "a second installation into another folder was not refused"
elif [[ -e $WINEPREFIX/drive_c/Tessaly-Second ]] ||
     [[ $(reg_value "HKLM\\Software\\Tessaly\\Preview" Path) != "$win_root" ]]; then
  fail "the refused second installation wrote files or changed the Path value"
else
  pass "a second installation into another folder is refused"
fi

# --- silent uninstall ---
# The tooltip slots the extension registered; one of them another program takes over
# before the uninstall, and that one must stay.
tooltip_types=(.txt txtfile .pdf AcroExch.Document .htm .html htmlfile wordhtmlfile .doc
               WordDocument Word.Document Word.Document.1 Word.Document.6 Word.Document.8
               Wordpad.Document.1)
tooltip_slot='shellex\{00021500-0000-0000-C000-000000000046}'
other_class='{11111111-2222-3333-4444-555555555555}'
registered=0
for type in "${tooltip_types[@]}"; do
  [[ $(reg_value "HKCR\\$type\\$tooltip_slot" "") == "${dlls[TessalyT.dll]}" ]] && ((registered += 1))
done
[[ $registered -eq ${#tooltip_types[@]} ]] &&
  pass "the tooltip extension holds the tooltip slot of all ${#tooltip_types[@]} types" ||
  fail "the tooltip extension holds $registered of ${#tooltip_types[@]} tooltip slots"
wine reg add "HKCR\\.xml\\$tooltip_slot" /ve /d "$other_class" /f /reg:64 </dev/null >/dev/null 2>&1

# A DB catalogue the finder wrote with the programs' lock beside it, and a scratch file:
# the catalogue is the user's and must stay; the lock and the scratch file go.
mkdir -p "$unix_root/DeskLore" "$unix_root/tmp"
echo '<dblist/>' >"$unix_root/DeskLore/dbdescription.xml"
: >"$unix_root/DeskLore/dbdescription.xml.lock"
echo scratch >"$unix_root/tmp/tescv.html"
# The uninstaller copies itself to the temp folder and returns at once; it removes its
# own key last, so its absence means it has finished.
wine "$win_root\\Uninstall.exe" /S </dev/null >"$work/uninstall.log" 2>&1
for _ in $(seq 60); do
  key_exists "$uninstall_key" || break
  sleep 1
done
if key_exists "$uninstall_key"; then
  fail "the uninstall key is still there 60 s after the silent uninstall"
else
  pass "silent uninstall finished, uninstall key removed"
fi

left=$(cd "$WINEPREFIX/drive_c/Tessaly-Test" 2>/dev/null && find . -mindepth 1 | sed 's|^\./||' | LC_ALL=C sort | tr '\n' ' ')
if [[ $left == "Root Root/DeskLore Root/DeskLore/dbdescription.xml " ]]; then
  pass "every installed file and folder removed, the user's catalogue kept"
else
  fail "after uninstalling, the folder holds: ${left:-nothing (the catalogue was deleted)}"
fi
for product in "${products[@]}"; do
  key_exists "HKLM\\Software\\Tessaly\\$product" &&
    fail "HKLM\\Software\\Tessaly\\$product is still there" ||
    pass "HKLM\\Software\\Tessaly\\$product removed"
done
if [[ -n $links ]]; then
  [[ -z $(find "$WINEPREFIX/drive_c" -name 'Tessaly Kinfold.lnk' 2>/dev/null) ]] &&
    pass "start-menu entry for Kinfold.exe removed" ||
    fail "the start-menu entry 'Tessaly Kinfold.lnk' is still there after uninstalling"
fi
ours=()
for type in "${tooltip_types[@]}"; do
  [[ $(reg_value "HKCR\\$type\\$tooltip_slot" "") == "${dlls[TessalyT.dll]}" ]] && ours+=("$type")
done
[[ ${#ours[@]} -eq 0 ]] && pass "no tooltip slot names the removed extension" ||
  fail "tooltip slots still name the removed extension: ${ours[*]}"
[[ $(reg_value "HKCR\\.xml\\$tooltip_slot" "") == "$other_class" ]] &&
  pass "a tooltip slot another program took over stays" ||
  fail "the uninstall removed another program's tooltip slot (.xml)"
key_exists 'HKLM\Software\Tessaly' && fail "HKLM\\Software\\Tessaly is still there" ||
  pass "HKLM\\Software\\Tessaly removed"
for dll in "${!dlls[@]}"; do
  clsid=${dlls[$dll]}
  key_exists "HKCR\\CLSID\\$clsid" && fail "$dll: CLSID\\$clsid is still there" ||
    pass "$dll unregistered: CLSID\\$clsid removed"
  [[ -n $(reg_value "$approved" "$clsid") ]] && fail "$dll: $clsid still on the approved list" ||
    pass "$dll removed from the approved list"
done
finish
