#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Writes the Markdown fixtures that pandoc makes from source.md (written by hand): its
# own Markdown (pandoc-markdown.md) and GitHub's (pandoc-gfm.md). text.txt holds the
# words of source.md without markup, one block a line. Not run by CI; the outputs are
# committed.
set -euo pipefail
cd "$(dirname "$0")"
pandoc source.md -f markdown -s -t markdown -o pandoc-markdown.md
pandoc source.md -f markdown -s -t gfm -o pandoc-gfm.md
