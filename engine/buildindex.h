// Index building: appends one index record per readable document of a list to the
// files of an index.
#pragma once

#include <string>

#include "engine/doclist.h"

namespace tessaly {

// Appends one record per readable document of `documents`, in list order, to the index
// files at indexBase (+ "", ".inh", ".idx", ".wdx", ".vec"). programFolder (with a
// trailing separator) holds "tessaly.de" and the converter programs. Returns 0 always.
// Keeps no state between calls (the language profile is loaded per call), so a build
// may run beside a search; two builds must not append to the same index at once.
int buildIndex(const std::string& programFolder, const std::string& indexBase,
               const DocumentList& documents);

// What one build did, for callers that report errors (the command line, the finder).
struct BuildIndexReport {
  bool filesOpened = false;  // false: an index file could not be opened, nothing written
  int recordsWritten = 0;    // documents that got a record
  bool writeFailed = false;  // a write or the final flush of an index file failed
};

// buildIndex that also fills `report`. Returns 0 always, like buildIndex.
int buildIndex(const std::string& programFolder, const std::string& indexBase,
               const DocumentList& documents, BuildIndexReport& report);

// The folder part of programFolder followed by "tessaly.de": everything after the last
// separator is cut first, so "/opt/prog" looks for "/opt/tessaly.de".
std::string profileFilePath(const std::string& programFolder);

}  // namespace tessaly
