// SPDX-License-Identifier: GPL-3.0-or-later
// summarizeDocument: scores the document, chooses the summary and writes it; every
// failure leaves its message in out.
#include "summarizer/summarize.h"

#include <cstdio>

#include "engine/records.h"
#include "summarizer/scoreddocument.h"
#include "summarizer/selection.h"
#include "summarizer/summaryoutput.h"

namespace tessaly {
namespace {

// Turns one document into summary text in the caller's buffer. The document is scored first, then
// the quota is settled, the selection marks sentences in the scored record, and one of two output
// routines writes them, in document order or best first. Selection and output share that record,
// so the selection has to run before either output routine.
constexpr const char* kNotCreatedMessage = "Zusammenfassung konnte nicht erstellt werden";

// A message into the caller's buffer, cut to fit it.
void writeMessage(char* out, int outSize, const char* format, const std::string& path) {
  if (out == nullptr || outSize <= 0) return;
  std::snprintf(out, static_cast<std::size_t>(outSize), format, path.c_str());
}

}  // namespace

int summarizeDocument(const std::string& folderPath, const std::string& documentPath,
                      const std::string& scratchOutput, const std::string& referencePath,
                      char* out, int outSize, int percentMode, int value, int similarity,
                      int documentSimilarity, short documentOrder, short quiet) {
  SummaryWriter writer(out, outSize);
  int quota = percentMode == 1 ? 0 : value;
  const int percentage = percentMode == 1 ? value : 0;

  ScoredDocument scored = scoreDocument(folderPath, documentPath, scratchOutput, referencePath);
  switch (scored.failure) {
    case ScoringFailure::kNone:
      break;
    case ScoringFailure::kDocumentNotFound:
      writeMessage(out, outSize, "Error %s file not found \n", documentPath);
      return -1;
    case ScoringFailure::kReferenceNotFound:
      writeMessage(out, outSize, "Error %s file not found", referencePath);
      return -1;
    case ScoringFailure::kNotCreated:
      writeMessage(out, outSize, "%s", kNotCreatedMessage);
      return -1;
  }
  DocumentRecord& document = *scored.document;

  // A percentage can become a count only after scoring, since it needs sentenceCount: 30 % of 7
  // sentences gives 2. With a percentage of zero or less this is skipped and the quota stays 0.
  if (percentage > 0) quota = percentageQuota(document.sentenceCount, percentage);
  selectSummarySentences(document, quota);

  if (documentOrder == 1) {
    writeDocumentOrder(document, writer);
  } else if (!writeBestFirst(document, scored.scoringReference(), quota, similarity,
                             documentSimilarity, quiet == 1, writer)) {
    // No message is written here: -1 with an empty out is how a caller recognises a document
    // rejected by the similarity limits.
    return -1;
  }
  writer.removeLastSeparator();
  return 0;
}

}  // namespace tessaly
