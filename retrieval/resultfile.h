// SPDX-License-Identifier: GPL-3.0-or-later
// The result file of a similarity search (RankOutput.xml): an XML document list with
// each hit's id, vote, path and cleaned summary sentence.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace tessaly {

inline constexpr int32_t kMaxWrittenCount = 1000;  // documents beyond 1001 are left out

// One ranked hit: where its record lies and its score 0..10,000.
struct ResultHit {
  uint32_t recordOffset = 0;
  int32_t score = 0;
};

// The vote before truncation: sqrt(score div 100) × 10. A negative score (damaged
// index data only) counts as 0.
double voteValue(int32_t score);
// The vote written to the file, 0..100: voteValue truncated toward zero.
int32_t voteForScore(int32_t score);

// The summary text with every byte outside the allowed set replaced by a space. The
// allowed set (ISO-8859-1): ASCII letters and digits and ! § $ % & ( ) [ ] = ? ß ä ö ü
// Ä Ö Ü * + # - _ . : ; so no markup, quote, comma or line break and no "]]>" survives.
std::string cleanSummary(std::string_view text);

// Writes the whole result file to `out` with "\n" line ends. `hits` is the ranking,
// best first, or null when no search ran (an empty list). A hit is written when its
// vote value reaches minVote (compared unsigned, so a negative minVote writes none);
// at most 1001 are counted, and a hit whose record (read from indexBase) cannot be read
// is counted but left out. Returns the number counted (`written`).
int32_t writeResultFile(std::FILE* out, const std::string& indexBase,
                        const std::vector<ResultHit>* hits, int32_t minVote);

struct SearchResult;

// Writes the whole result file to `out` from a search's hits as they are: the same
// bytes as the writer above for the hits Index::findSimilar selected with the same
// minVote (each summary cleaned here). `result` null: no search ran (an empty list).
// Returns the hits written.
int32_t writeResultFile(std::FILE* out, const SearchResult* result);

}  // namespace tessaly
