// SPDX-License-Identifier: GPL-3.0-or-later
// Sentence boundaries: the decision whether a candidate break ends a sentence, and the
// abbreviation list behind it.
#pragma once

#include "engine/records.h"

namespace tessaly {

inline constexpr int kAbbreviationCount = 472;

// Closes the pending text [bufferStart, cursor) as a new sentence at tail, or rejects
// the break (abbreviation, initial, number, "yahoo!") and leaves cursor unchanged.
// On acceptance cursor returns to bufferStart, whether or not a sentence was appended
// (texts with fewer than 2 ASCII letters are dropped). Leading spaces are not stored; the
// text is taken as a C string, so a zero byte inside the pending text ends the stored
// sentence there. tail is the last sentence of doc (nullptr before the first) and is
// updated. REQUIRES: cursor < bufferStart + buffer size, so the pending text can be
// terminated in place.
void addSentence(DocumentRecord& doc, SentenceRecord*& tail, char* bufferStart,
                 char*& cursor);

// Position 0..471 of word in the abbreviation list, or -1. Exact, case-sensitive byte
// comparison: callers lower-case the word first ("dr.", not "Dr.").
int isAbbreviation(const char* word);

// The entry stored at position 0..471, nullptr outside that range.
const char* abbreviationAt(int position);

}  // namespace tessaly
