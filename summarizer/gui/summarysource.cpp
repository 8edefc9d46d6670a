// summarySource: the summary window's folder rule.
#include "summarizer/gui/summarysource.h"

#include "platform/files.h"

namespace tessaly {

SummarySource summarySource(const std::string& documentPath,
                            const std::optional<std::string>& installRoot,
                            const std::string& ownProgramPath, const std::string& tempFolder,
                            long long processId) {
  const std::string separator(1, platform::pathSeparator());
  const std::string scratchName = "tescvsum-" + std::to_string(processId) + ".html";
  SummarySource source;
  source.documentPath = documentPath;
  if (installRoot) {
    source.programFolder = *installRoot + separator + "DeskLore" + separator;
    source.scratchOutput = *installRoot + separator + "tmp" + separator + scratchName;
  } else {
    // The summarizer takes the folder part of a program path itself.
    source.programFolder = ownProgramPath.substr(0, ownProgramPath.find_last_of("/\\") + 1);
    source.scratchOutput = tempFolder + separator + scratchName;
  }
  return source;
}

}  // namespace tessaly
