#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Renders the desktop icons of the hicolor theme from the SVG sources with rsvg-convert
# (apt: librsvg2-bin). The PNGs are committed; run this again only to change them.
set -euo pipefail
cd "$(dirname "$0")"
for icon in tessaly-kinfold tessaly-summary; do
  for size in 16 22 24 32 48 64 128 256; do
    mkdir -p "${size}x${size}"
    rsvg-convert -w "$size" -h "$size" "$icon.svg" -o "${size}x${size}/$icon.png"
  done
done
