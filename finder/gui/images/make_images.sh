#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Draws the finder's small images with ImageMagick (apt: imagemagick). The results are
# committed; run this again only to change them.
set -euo pipefail
cd "$(dirname "$0")"
im=/usr/bin/convert

# DB list icon: a yellow folder with a tab.
$im -size 16x16 xc:none -fill '#E8B830' -stroke '#8A6510' \
  -draw 'polygon 1,4 6,4 7,2 12,2 12,4 14,4 14,13 1,13' \
  -fill '#F6D668' -draw 'rectangle 2,6 13,12' folder.gif

# Result list icon: a page with a folded corner and text lines.
$im -size 16x16 xc:none -fill white -stroke '#505050' \
  -draw 'polygon 3,1 10,1 13,4 13,14 3,14' \
  -fill '#C8C8C8' -draw 'polygon 10,1 10,4 13,4' \
  -stroke '#3060B0' -draw 'line 5,6 11,6' -draw 'line 5,8 11,8' -draw 'line 5,10 11,10' \
  -draw 'line 5,12 9,12' file.gif

# Window icon: a page under a magnifying glass.
$im -size 32x32 xc:none -fill white -stroke '#404040' -strokewidth 1 \
  -draw 'polygon 5,2 19,2 25,8 25,29 5,29' \
  -stroke '#3060B0' -draw 'line 8,10 21,10' -draw 'line 8,14 21,14' -draw 'line 8,18 15,18' \
  -fill none -stroke '#A02020' -strokewidth 3 -draw 'circle 18,20 18,14' \
  -draw 'line 22,24 29,31' kinfold.png

# Context-menu bitmap of the shell extension: a small magnifier on the menu colour.
$im -size 16x16 xc:'#D4D0C8' -fill white -stroke '#A02020' -strokewidth 2 \
  -draw 'circle 7,7 7,3' -draw 'line 10,10 14,14' -type Palette BMP3:TessalyC.bmp
