// SPDX-License-Identifier: GPL-3.0-or-later
// summarySource: the summary window's folder rule.
#include "summarizer/gui/summarysource.h"

#include "platform/files.h"
#include "platform/paths.h"

namespace tessaly {

SummarySource summarySource(const std::string& documentPath,
                            const std::optional<platform::StoragePlaces>& installPlaces,
                            const std::string& ownProgramPath, const std::string& tempFolder) {
  const std::string separator(1, platform::pathSeparator());
  const std::string scratchName = "tescvsum.html";
  SummarySource source;
  source.documentPath = documentPath;
  if (installPlaces) {
    source.programFolder = installPlaces->programFolder + separator;
    source.scratchPattern = installPlaces->scratchFolder + separator + scratchName;
  } else {
    // Without an install root: the folder part of the program's own path.
    source.programFolder = platform::folderOf(ownProgramPath);
    source.scratchPattern = tempFolder + separator + scratchName;
  }
  return source;
}

}  // namespace tessaly
