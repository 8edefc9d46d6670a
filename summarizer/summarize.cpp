// summarizeDocument: reads the document (and reference), scores its sentences in a fixed
// order, chooses the summary and writes it; every failure leaves its message in out.
#include "summarizer/summarize.h"

#include <cstdio>
#include <limits>
#include <memory>

#include "engine/bigram.h"
#include "engine/profile.h"
#include "engine/records.h"
#include "engine/scoring.h"
#include "platform/files.h"
#include "summarizer/selection.h"
#include "summarizer/summaryoutput.h"
#include "textextract/textextract.h"

namespace tessaly {
namespace {

constexpr const char* kProfileFileName = "tessaly.de";
constexpr const char* kNotCreatedMessage = "Zusammenfassung konnte nicht erstellt werden";

// The folder part of a program or folder path, with its trailing separator; empty when
// the path holds no separator. Both separators count so Windows-style paths work too.
std::string folderOf(const std::string& path) {
  const std::string::size_type last = path.find_last_of("/\\");
  return last == std::string::npos ? std::string() : path.substr(0, last + 1);
}

// Only regular files are documents: a FIFO would block the reader for ever.
bool canOpenForReading(const std::string& path) {
  std::FILE* file = platform::openRegularFileForRead(path);
  if (file == nullptr) return false;
  std::fclose(file);
  return true;
}

// A message into the caller's buffer, cut to fit it.
void writeMessage(char* out, int outSize, const char* format, const std::string& path) {
  if (out == nullptr || outSize <= 0) return;
  std::snprintf(out, static_cast<std::size_t>(outSize), format, path.c_str());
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

// The sentence quota of a percentage, in 64 bits: a huge percentage must not wrap.
int percentageQuota(int32_t sentenceCount, int percentage) {
  const int64_t quota = int64_t{sentenceCount} * percentage / 100;
  return quota > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max()
                                                 : static_cast<int>(quota);
}

}  // namespace

int summarizeDocument(const std::string& folderPath, const std::string& documentPath,
                      const std::string& scratchOutput, const std::string& referencePath,
                      char* out, int outSize, int percentMode, int value, int similarity,
                      int documentSimilarity, short documentOrder, short quiet) {
  SummaryWriter writer(out, outSize);
  int quota = percentMode == 1 ? 0 : value;
  const int percentage = percentMode == 1 ? value : 0;

  const std::string folder = folderOf(folderPath);
  // Starts from the built-in profile, so a short profile file replaces only its start.
  auto primary = std::make_unique<LanguageProfile>(builtinPrimaryProfile());
  if (readProfileFile(folder + kProfileFileName, *primary) == 0) *primary = builtinPrimaryProfile();

  // Records are large (13 kB plus 13 kB per sentence) and released on every return.
  auto document = std::make_unique<DocumentRecord>(documentPath);
  if (!canOpenForReading(documentPath)) {
    writeMessage(out, outSize, "Error %s file not found \n", documentPath);
    return -1;
  }
  std::unique_ptr<DocumentRecord> separateReference;
  if (!referencePath.empty()) {
    separateReference = std::make_unique<DocumentRecord>(referencePath);
    if (!canOpenForReading(referencePath)) {
      writeMessage(out, outSize, "Error %s file not found", referencePath);
      return -1;
    }
  }
  if (!prepareRecord(*document, folder, scratchOutput, *primary) ||
      (separateReference && !prepareRecord(*separateReference, folder, scratchOutput, *primary))) {
    writeMessage(out, outSize, "%s", kNotCreatedMessage);
    return -1;
  }
  DocumentRecord& reference = separateReference ? *separateReference : *document;

  // The order matters: with a separate reference its level score stays the quarter
  // threshold; without one, the last scoreSentences makes it the document's worst score.
  scoreSentences(reference, reference);
  rankSentences(reference);
  quarterThreshold(reference);
  vectorOverlapScore(reference, reference);
  vectorOverlapScore(*document, reference);
  scoreSentences(*document, reference);
  rankSentences(*document);

  if (percentage > 0) quota = percentageQuota(document->sentenceCount, percentage);
  selectSummarySentences(*document, quota);

  if (documentOrder == 1) {
    writeDocumentOrder(*document, writer);
  } else if (!writeBestFirst(*document, reference, quota, similarity, documentSimilarity,
                             quiet == 1, writer)) {
    return -1;
  }
  writer.removeLastSeparator();
  return 0;
}

}  // namespace tessaly
