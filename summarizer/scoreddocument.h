// SPDX-License-Identifier: GPL-3.0-or-later
// A document read, language-matched and scored against its reference, ready for the
// selection of any number of summary sentences. Shared by summarizeDocument and the
// summary window.
#pragma once

#include <memory>
#include <string>

#include "engine/records.h"

namespace tessaly {

// Why a document could not be scored; each has its fixed message in summarizeDocument.
enum class ScoringFailure {
  kNone,
  kDocumentNotFound,   // the document is not a regular file that can be read
  kReferenceNotFound,  // the same for the reference document
  kNotCreated,         // text extraction failed or found no sentence
};

// The records of one scored document. Move-only; releases both records when destroyed.
// One object is not safe for concurrent use; the reading and scoring code keeps no state
// between calls, so separate objects may be scored and used on separate threads.
struct ScoredDocument {
  ScoringFailure failure = ScoringFailure::kNone;
  std::unique_ptr<DocumentRecord> document;   // the scored document; null on failure
  std::unique_ptr<DocumentRecord> reference;  // the separate reference, or null

  bool ok() const { return failure == ScoringFailure::kNone; }
  // The record the document is scored against: the separate reference or the document.
  // REQUIRES: ok().
  DocumentRecord& scoringReference() { return reference ? *reference : *document; }
  const DocumentRecord& scoringReference() const { return reference ? *reference : *document; }
};

// Reads and scores documentPath (and referencePath when not empty), with the arguments
// of summarizeDocument: folderPath's folder holds "tessaly.de" and the converters,
// scratchOutput is the converters' output file. On success the document's sentences
// carry their scores, its ranked list is built and its language and title are set.
// REQUIRES: scratchOutput is used by no other call at the same time.
ScoredDocument scoreDocument(const std::string& folderPath, const std::string& documentPath,
                             const std::string& scratchOutput, const std::string& referencePath);

// The sentence quota of a percentage of sentenceCount, computed in 64 bits and capped at
// the int range, so a huge percentage cannot wrap.
int percentageQuota(int32_t sentenceCount, int percentage);

}  // namespace tessaly
