// SPDX-License-Identifier: GPL-3.0-or-later
// The step from a document list file to the engine's index building; kept apart so
// the list reader and writer need no engine.
#include "retrieval/buildindex.h"
#include "finder/documentlist.h"

namespace tessaly {

int buildFromDocumentList(const std::string& listPath, const std::string& indexBase,
                          const std::string& tempFolder, const std::string& programFolder,
                          BuildIndexReport& report, platform::FileWriter* writer,
                          unsigned workers, IndexReuse* reuse,
                          const std::atomic<bool>* cancel) {
  DocumentList entries = readDocumentList(listPath, tempFolder);
  buildIndex(programFolder, indexBase, entries, report, writer, workers, reuse, cancel);
  return static_cast<int>(entries.size());
}

}  // namespace tessaly
