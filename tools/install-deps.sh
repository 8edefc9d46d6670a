#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian 12 packages that building, testing and fuzzing Tessaly need.
# Runs apt-get only when something is missing; needs root (or sudo) for that.
set -euo pipefail

# The compilers and CMake; GoogleTest for the suites; clang and its libFuzzer run-time
# for fuzz/; poppler's core headers for the PDF converter; zlib for the zip reader of the
# container formats. The benchmarks install their own baselines (poppler-utils, recoll,
# ...) when they run.
packages=(
  build-essential cmake g++ pkg-config
  libgtest-dev
  clang libclang-rt-14-dev
  libpoppler-private-dev
  zlib1g-dev
)
# The Qt programs (Kinfold, readerlink): the web engine's process binary is not pulled in
# by the -dev packages, and Kinfold aborts at start without it. The offscreen GUI tests
# and screenshots need one installed font family.
packages+=(qt6-base-dev qt6-webengine-dev qt6-webchannel-dev libqt6webenginecore6-bin
  fonts-liberation)
# The English translations of the Qt windows: CMake's Qt6LinguistTools package and the
# lrelease that compiles the .ts files.
packages+=(qt6-tools-dev qt6-l10n-tools)
# The file-manager actions: the GNOME Files extension's API (GLib comes with it); the
# validator the tests run on every desktop entry.
packages+=(libnautilus-extension-dev desktop-file-utils)
packages+=("$@")

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi
echo "installing: ${missing[*]}" >&2
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
