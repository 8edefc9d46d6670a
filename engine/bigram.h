// SPDX-License-Identifier: GPL-3.0-or-later
// Bigram vectors: byte-to-class table, pair-to-slot rule, counting over a document's
// sentences and scaling to parts per million.
#pragma once

#include "engine/records.h"

namespace tessaly {

// Symbol class 0..56 of a byte, or -1 when the byte has no class.
int symbolClass(unsigned char c);

// Slot 0..3248 for two adjacent bytes, kIgnoredPair (3249) or kOtherPair (3250).
int bigramSlot(unsigned char c1, unsigned char c2);

// Adds the pair counts of every sentence to the sentence's vector and to the document's
// vector: slots 0..3247 count themselves, kOtherPair counts under kOtherPairSlot, and
// slot 3248 and kIgnoredPair count nothing. Sentences shorter than 2 bytes add nothing;
// no pair spans two sentences. REQUIRES: vectors start at zero; called once per document.
void countBigrams(DocumentRecord& document);

// Scales the document's vector and every sentence's vector to parts per million
// (double precision, truncated). A vector whose sum is 0 stays all zero.
void normalizeVectors(DocumentRecord& document);

}  // namespace tessaly
