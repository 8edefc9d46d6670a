#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Windows tree with MinGW-w64 into build-win/ and runs its tests under Wine.
#   tools/build-windows.sh [--no-install] [--no-test]
# Installs the cross compiler, widl/windres, Wine and NSIS when they are missing. When the
# Linux build's Tessaly-Preview exists (build/summarizer/), both programs' summaries of
# the sample documents are compared; then the installer is built and tested under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
install=1
run_tests=1
for argument in "$@"; do
  case "$argument" in
    --no-install) install=0 ;;
    --no-test) run_tests=0 ;;
    *) echo "unknown option $argument" >&2; exit 2 ;;
  esac
done

if [[ $install == 1 ]] && ! { command -v x86_64-w64-mingw32-g++-posix &&
                                 command -v x86_64-w64-mingw32-widl && command -v wine &&
                                 command -v makensis && command -v Xvfb && command -v xwd &&
                                 [[ -f /usr/x86_64-w64-mingw32/lib/libz.a ]]; } >/dev/null; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends g++-mingw-w64-x86-64-posix mingw-w64-tools \
    wine wine64 nsis xvfb x11-apps imagemagick libz-mingw-w64-dev >/dev/null
fi

# Wine, quiet and headless: a crash must fail (no debugger that exits 0), no Mono or
# Gecko installer, a prefix of our own inside the build folder, no display.
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winedbg.exe=d"
export WINEPREFIX="$root/build-win/wineprefix"
export DISPLAY=

cmake -S "$root" -B "$root/build-win" \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
  -DCMAKE_BUILD_TYPE=Release \
  -DTESSALY_BENCH=OFF -DTESSALY_GUI=OFF -DTESSALY_FUZZ=OFF -DTESSALY_TESTS=ON

# Wine's background services inherit the output pipes of whoever starts Wine first and
# keep them open: start the server persistent and warm the prefix up before the build or
# ctest runs a Windows program; stop it at the end whatever happens.
mkdir -p "$WINEPREFIX"
wineserver -p || true  # already running for this prefix: fine
trap 'wineserver -k || true' EXIT
wine cmd /c exit 0 </dev/null >/dev/null 2>&1
# Without a display Wine creates no windows at all: the null display driver keeps windows
# and their messages working (dialogs, hosted controls) and draws nothing.
wine reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f </dev/null >/dev/null 2>&1

cmake --build "$root/build-win" -j2

if [[ $run_tests == 1 ]]; then
  ctest --test-dir "$root/build-win" --output-on-failure -j2
  native="${TESSALY_LINUX_PREVIEW:-$root/build/summarizer/Tessaly-Preview}"
  if [[ -x $native ]]; then
    bash tools/compare-preview.sh "$native" "$root/build-win/summarizer/Tessaly-Preview.exe"
  else
    echo "build-windows: no Linux Tessaly-Preview in build/summarizer/, summaries not compared"
  fi
  bash tools/installer-test.sh "$root/build-win"
fi
