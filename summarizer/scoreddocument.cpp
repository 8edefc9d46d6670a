// SPDX-License-Identifier: GPL-3.0-or-later
// scoreDocument: the reading, language decision and scoring steps of a summary, in the
// fixed order that the summary output depends on.
#include "summarizer/scoreddocument.h"

#include <cstdio>
#include <limits>

#include "engine/bigram.h"
#include "engine/profile.h"
#include "engine/scoring.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "textextract/textextract.h"

namespace tessaly {
namespace {

constexpr const char* kProfileFileName = "tessaly.de";

// Only regular files are documents: a FIFO would block the reader for ever.
bool canOpenForReading(const std::string& path) {
  std::FILE* file = platform::openRegularFileForRead(path);
  if (file == nullptr) return false;
  std::fclose(file);
  return true;
}

// Text extraction, vectors, the language decision and the background subtraction.
// The document's own language picks the background: its match with the primary profile
// (from the profile file when there is one) against the built-in secondary one; ties and
// no overlap at all keep the primary language. The background subtracted is always a
// built-in profile, so summaries do not depend on which profile file is installed.
// Returns false when extraction failed or produced no sentence.
bool prepareRecord(DocumentRecord& record, const std::string& folder,
                   const std::string& scratchOutput, const LanguageProfile& primary) {
  if (textExtract(record, folder, scratchOutput, ExtensionTable::Summarizer) == 0) return false;
  countBigrams(record);
  normalizeVectors(record);
  if (!record.firstSentence) return false;
  const int64_t primaryMatch = profileMatch(record.vector, primary);
  const int64_t secondaryMatch = profileMatch(record.vector, builtinSecondaryProfile());
  const bool secondary = primaryMatch + secondaryMatch != 0 && secondaryMatch > primaryMatch;
  record.language = secondary ? 1 : 0;
  subtractProfile(record, secondary ? builtinSecondaryProfile() : builtinPrimaryProfile());
  return true;
}

}  // namespace

ScoredDocument scoreDocument(const std::string& folderPath, const std::string& documentPath,
                             const std::string& scratchOutput, const std::string& referencePath) {
  ScoredDocument scored;
  const std::string folder = platform::folderOf(folderPath);
  // Starts from the built-in profile, so a short profile file replaces only its start.
  auto primary = std::make_unique<LanguageProfile>(builtinPrimaryProfile());
  if (readProfileFile(folder + kProfileFileName, *primary) == 0) *primary = builtinPrimaryProfile();

  // Records are large (13 kB plus 13 kB per sentence); a failure releases them at once.
  if (!canOpenForReading(documentPath)) {
    scored.failure = ScoringFailure::kDocumentNotFound;
    return scored;
  }
  scored.document = std::make_unique<DocumentRecord>(documentPath);
  if (!referencePath.empty()) {
    if (!canOpenForReading(referencePath)) {
      scored.failure = ScoringFailure::kReferenceNotFound;
      scored.document.reset();
      return scored;
    }
    scored.reference = std::make_unique<DocumentRecord>(referencePath);
  }
  if (!prepareRecord(*scored.document, folder, scratchOutput, *primary) ||
      (scored.reference && !prepareRecord(*scored.reference, folder, scratchOutput, *primary))) {
    scored.failure = ScoringFailure::kNotCreated;
    scored.document.reset();
    scored.reference.reset();
    return scored;
  }
  DocumentRecord& document = *scored.document;
  DocumentRecord& reference = scored.scoringReference();

  // The order matters: with a separate reference its level score stays the quarter
  // threshold; without one, the last scoreSentences makes it the document's worst score.
  scoreSentences(reference, reference);
  rankSentences(reference);
  quarterThreshold(reference);
  vectorOverlapScore(reference, reference);
  vectorOverlapScore(document, reference);
  scoreSentences(document, reference);
  rankSentences(document);
  return scored;
}

int percentageQuota(int32_t sentenceCount, int percentage) {
  const int64_t quota = int64_t{sentenceCount} * percentage / 100;
  return quota > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max()
                                                 : static_cast<int>(quota);
}

}  // namespace tessaly
