#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Draws the reader dialog's side picture (65 x 161, 256 colours) with ImageMagick
# (apt: imagemagick). The result is committed; run this again only to change it.
set -euo pipefail
cd "$(dirname "$0")"
/usr/bin/convert -size 65x161 gradient:'#1F3C88'-'#6A8FD8' \
  -fill white -stroke '#202020' -draw 'polygon 12,40 44,40 54,50 54,100 12,100' \
  -fill '#D0D0D0' -draw 'polygon 44,40 44,50 54,50' \
  -fill '#B01010' -stroke none -draw 'roundrectangle 16,70 50,88 3,3' \
  -fill white -font DejaVu-Sans-Bold -pointsize 11 -draw "text 22,84 'PDF'" \
  -stroke '#8090A0' -draw 'line 17,52 40,52' -draw 'line 17,58 48,58' -draw 'line 17,64 44,64' \
  -colors 256 -type Palette PNG8:reader.png
