// SPDX-License-Identifier: GPL-3.0-or-later
// Where the summary window's summarizer finds its profile file and converters, and
// where the converters write: from the install root, else the program's own folder.
#pragma once

#include <optional>
#include <string>

#include "platform/storage.h"

namespace tessaly {

// The paths handed to scoreDocument for one document.
struct SummarySource {
  std::string documentPath;   // file-system bytes, as given on the command line
  std::string programFolder;  // ends with a separator: holds "tessaly.de" and converters
  // The pattern of the converters' output file: each reading makes a new scratch file
  // from it (platform::ScratchFile, "tescvsum-<unique part>.html"), private to it.
  std::string scratchPattern;
};

// With the places of an install root (platform::storagePlaces): its program folder and
// <scratch folder>/tescvsum.html, which is the root's tmp folder, or the user's own
// scratch folder when the user cannot write the root. Without an install root: the
// folder of ownProgramPath and <tempFolder>/tescvsum.html.
SummarySource summarySource(const std::string& documentPath,
                            const std::optional<platform::StoragePlaces>& installPlaces,
                            const std::string& ownProgramPath, const std::string& tempFolder);

}  // namespace tessaly
