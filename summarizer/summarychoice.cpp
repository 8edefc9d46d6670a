// SPDX-License-Identifier: GPL-3.0-or-later
// chooseSummary: the selection of summarizeDocument, read back from the chosen flags.
#include "summarizer/summarychoice.h"

#include <algorithm>
#include <unordered_map>

#include "summarizer/selection.h"
#include "summarizer/summaryconstants.h"
#include "summarizer/summaryoutput.h"

namespace tessaly {

std::vector<SummarySentence> chooseSummary(ScoredDocument& scored, int quota) {
  DocumentRecord& document = *scored.document;
  // The selection only ever sets chosen flags; a new quota starts from none.
  std::unordered_map<const SentenceRecord*, int> positions;
  int position = 0;
  for (SentenceRecord* sentence = document.firstSentence.get(); sentence != nullptr;
       sentence = sentence->next.get()) {
    sentence->chosen = 0;
    positions.emplace(sentence, position++);
  }
  std::vector<SummarySentence> chosen;
  if (quota <= 0) return chosen;
  selectSummarySentences(document, quota);

  const DocumentRecord& reference = scored.scoringReference();
  // The fill-up may choose a sentence scored like its ranked neighbour: the same text
  // again. Best-first output leaves such repeats out, and so does the list, in either order.
  int32_t previousScore = 0;
  bool first = true;
  for (const RankedNode& node : document.sortedSentences) {
    const SentenceRecord& sentence = *node.sentence;
    const bool repeat = !first && sentence.score == previousScore;
    first = false;
    previousScore = sentence.score;
    if (sentence.chosen == 0 || repeat || sentence.text.size() > kLongestSentence) continue;
    chosen.push_back({sentence.text, positions.at(&sentence),
                      relativeSimilarity(sentence.score, reference.levelScore,
                                         reference.minScore)});
  }
  return chosen;
}

std::vector<SummarySentence> inDocumentOrder(std::vector<SummarySentence> sentences) {
  std::sort(sentences.begin(), sentences.end(),
            [](const SummarySentence& a, const SummarySentence& b) {
              return a.position < b.position;
            });
  return sentences;
}

}  // namespace tessaly
