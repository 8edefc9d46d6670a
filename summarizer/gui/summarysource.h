// Where the summary window's summarizer finds its profile file and converters, and
// where the converters write: from the install root, else the program's own folder.
#pragma once

#include <optional>
#include <string>

namespace tessaly {

// The paths handed to scoreDocument for one document.
struct SummarySource {
  std::string documentPath;   // file-system bytes, as given on the command line
  std::string programFolder;  // ends with a separator: holds "tessaly.de" and converters
  std::string scratchOutput;  // the converters' output file, private to this process
};

// With an install root: <root>/DeskLore/ and <root>/tmp/tescvsum-<processId>.html.
// Without one: the folder of ownProgramPath and <tempFolder>/tescvsum-<processId>.html.
// The process id keeps two windows (and Tessaly-Preview's tescv.html) from sharing a file.
SummarySource summarySource(const std::string& documentPath,
                            const std::optional<std::string>& installRoot,
                            const std::string& ownProgramPath, const std::string& tempFolder,
                            long long processId);

}  // namespace tessaly
