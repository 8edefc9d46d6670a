#!/usr/bin/env bash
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
trap 'wineserver -k >/dev/null 2>&1; rm -rf "$work"' EXIT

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
            tescvwrd.exe TessalyC.bmp; do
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
# A DB catalogue the finder wrote and a scratch file: the catalogue is the user's and
# must stay, the scratch file goes with the temp folder.
mkdir -p "$unix_root/DeskLore" "$unix_root/tmp"
echo '<dblist/>' >"$unix_root/DeskLore/dbdescription.xml"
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
