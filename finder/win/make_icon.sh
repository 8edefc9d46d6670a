#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the window icon of Kinfold.exe (32 and 16 pixels) from the finder's picture with
# ImageMagick (apt: imagemagick). The result is committed; run this only to change it.
set -euo pipefail
cd "$(dirname "$0")"
/usr/bin/convert ../gui/images/kinfold.png -depth 8 -define icon:auto-resize=32,16 kinfold.ico
