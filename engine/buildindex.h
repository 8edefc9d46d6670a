// Index building: appends one index record per readable document of a list to the
// files of an index.
#pragma once

#include <string>

#include "engine/doclist.h"

namespace tessaly {

// Appends one record per readable document of `documents`, in list order, to the index
// files at indexBase (+ "", ".inh", ".idx", ".wdx", ".vec"). programFolder (with a
// trailing separator) holds "tessaly.de" and the converter programs. Returns 0 always.
// Not reentrant: one build at a time per process.
int buildIndex(const std::string& programFolder, const std::string& indexBase,
               const DocumentList& documents);

}  // namespace tessaly
