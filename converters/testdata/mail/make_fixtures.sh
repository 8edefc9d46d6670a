#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the mail fixtures from the texts in sources/ (first line: the subject; then the
# body) with two writers: Python's email and mailbox packages, and s-nail (with mpack for
# a message that carries a Word document). Not run by the build; the output is committed.
# Needs python3, s-nail and mpack.
set -eu
cd "$(dirname "$0")"
python3 make_fixtures.py

# s-nail hands each message to a mail transfer agent: this one writes it to $OUT. The
# record variable makes s-nail also append every message to an mbox.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
printf '#!/bin/sh\ncat > "$OUT"\n' > "$scratch/mta"
chmod +x "$scratch/mta"
rm -f snail.mbox
for name in german english; do
  subject=$(head -n 1 "sources/$name.txt")
  tail -n +3 "sources/$name.txt" > "$scratch/body"
  OUT="$PWD/snail-$name.eml" s-nail -:/ -Sv15-compat -Smta="$scratch/mta" -Sttycharset=utf-8 \
    -Smime-encoding=qp -Srecord="$PWD/snail.mbox" -Sfrom='Jürgen Weiß <juergen@example.org>' \
    -s "$subject" team@example.org < "$scratch/body"
done

# mpack: a message whose body is the English text and whose attachment is a Word
# document of the converters' fixtures.
tail -n +3 sources/english.txt > "$scratch/description"
mpack -s "$(head -n 1 sources/english.txt)" -d "$scratch/description" -c application/msword \
  -o mpack-attachment.eml ../german.doc
