// SPDX-License-Identifier: GPL-3.0-or-later
// Sentence scoring and ranking: overlap with a reference vector, sentence scores with
// their penalties, the ranked sentence list and the quarter threshold.
#pragma once

#include "engine/records.h"

namespace tessaly {

// Sets reference.weightSum and record.distance (0..1,000,000, lower is closer).
void vectorOverlapScore(DocumentRecord& record, DocumentRecord& reference);

// Sets every sentence's score, and record.weightSum, minScore and levelScore. A
// sentence's overlap is scaled by its shared slots over the reference's positive slots
// and halved for fewer than 15 ASCII letters or more than 3 "|" and "[" marks.
// record and reference may be the same object. Allocates only a slot list per call.
void scoreSentences(DocumentRecord& record, const DocumentRecord& reference);

// Rebuilds record.sortedSentences ascending by score; among equal scores the later
// sentence comes first. REQUIRES: at least one sentence.
void rankSentences(DocumentRecord& record);

// Sets record.levelScore to the score at position n - n/4 of sortedSentences (or the
// last node when the list is shorter), n = sentenceCount. An empty list leaves it.
void quarterThreshold(DocumentRecord& record);

}  // namespace tessaly
