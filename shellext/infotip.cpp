// SPDX-License-Identifier: GPL-3.0-or-later
// The summary tooltip's text: the order of the steps is what the user sees (the size
// limit before the summarizer, the summarizer even for an empty document).
#include "shellext/infotip.h"

#include "platform/files.h"
#include "platform/scratchfile.h"
#include "summarizer/summarize.h"
#include "textextract/textextract.h"

namespace tessaly {
namespace {

std::string summaryOf(const std::string& documentPath, const std::string& installRoot) {
  const char separator = platform::pathSeparator();
  std::string programFolder = installRoot + separator + "DeskLore" + separator;
  // Each tooltip's converter writes a scratch file of its own, removed when the summary
  // is done, so tooltips of several folder windows can be built at the same time. When
  // none can be created the converter gets no output path and the summarizer's message
  // stands in the tooltip.
  std::optional<platform::ScratchFile> scratch;
  if (usesConverter(documentPath, ExtensionTable::Summarizer)) {
    std::string ignoredReason;
    scratch = platform::ScratchFile::create(
        installRoot + separator + "tmp" + separator + "tescnv.html", ignoredReason);
  }
  char summary[kInfoTipSummarySize] = {};
  // The result code is not needed: a failure leaves its message in the buffer.
  summarizeDocument(programFolder, documentPath, scratch ? scratch->path() : std::string(),
                    std::string(), summary, kInfoTipSummarySize, /*percentMode=*/0,
                    /*value=*/2, /*similarity=*/0, /*documentSimilarity=*/0,
                    /*documentOrder=*/1, /*quiet=*/1);
  return summary;
}

}  // namespace

std::optional<OpenedDocument> openDocumentPlainly(const std::string& documentPath) {
  std::FILE* file = std::fopen(documentPath.c_str(), "r");
  if (file == nullptr) {
    return std::nullopt;
  }
  OpenedDocument document{file, 0};
  if (std::fseek(file, 0, SEEK_END) == 0) {
    long length = std::ftell(file);
    // A length the C library cannot tell counts as too large to summarize.
    document.length = length < 0 ? kInfoTipSizeLimit : static_cast<std::uint64_t>(length);
  }
  std::fseek(file, 0, SEEK_SET);
  return document;
}

std::optional<std::string> BuildInfoTip(const std::string& documentPath,
                                        const std::string& installRoot,
                                        const DocumentOpener& openDocument) {
  std::optional<OpenedDocument> document = openDocument(documentPath);
  if (!document || document->file == nullptr) {
    return std::nullopt;
  }
  std::string summary = document->length >= kInfoTipSizeLimit
                            ? std::string(kInfoTipTooLarge)
                            : summaryOf(documentPath, installRoot);
  char firstLine[1024];
  bool hasLine = std::fgets(firstLine, sizeof firstLine, document->file) != nullptr;
  std::fclose(document->file);
  std::string tip = kInfoTipHeading;
  if (hasLine) {
    tip += "\n" + summary;
  }
  return tip;
}

}  // namespace tessaly
