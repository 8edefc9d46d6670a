// SPDX-License-Identifier: GPL-3.0-or-later
// The chosen summary sentences as a list, for front ends that show and reorder them
// instead of printing summarizeDocument's text.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "summarizer/scoreddocument.h"

namespace tessaly {

// One sentence of a summary.
struct SummarySentence {
  std::string text;        // ISO-8859-1, as text extraction found it
  int position = 0;        // 0-based place among all sentences, in document order
  int32_t similarity = 0;  // relative similarity in % (the reference's best sentence is
                           // 100, its level sentence 0; kUndefinedPercentage when equal)
};

// Chooses quota sentences of scored the way summarizeDocument does (near-duplicates and
// junk left for the fill-up) and returns the chosen ones of at most kLongestSentence
// bytes, best first, without a sentence scored like the ranked sentence before it (a
// repeat): the sentences of summarizeDocument's best-first text without similarity
// limits, which may thus be fewer than quota. The choice of an earlier call is cleared first, so calls with
// different quotas may follow each other on one scored document. quota <= 0 gives none.
// REQUIRES: scored.ok().
std::vector<SummarySentence> chooseSummary(ScoredDocument& scored, int quota);

// sentences sorted by position (document order).
std::vector<SummarySentence> inDocumentOrder(std::vector<SummarySentence> sentences);

}  // namespace tessaly
