// Sentence boundaries: the decision whether a candidate break ends a sentence, and the
// abbreviation list behind it.
#pragma once

#include "engine/records.h"

namespace tessaly {

// Closes the pending text [bufferStart, cursor) as a new sentence at tail, or rejects
// the break (abbreviation, initial, number, "yahoo!") and leaves cursor unchanged.
// On acceptance cursor returns to bufferStart, whether or not a sentence was appended
// (texts with fewer than 2 ASCII letters are dropped). tail is the last sentence of doc
// (nullptr before the first) and is updated. REQUIRES: cursor < bufferStart + buffer
// size, so the pending text can be terminated in place.
void addSentence(DocumentRecord& doc, SentenceRecord*& tail, char* bufferStart,
                 char*& cursor);

// Position 0..471 of word in the abbreviation list, or -1.
int isAbbreviation(const char* word);

}  // namespace tessaly
