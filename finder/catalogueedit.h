// Changing the catalogue file when other processes may change it too: each change
// re-reads the file under a lock, applies itself and writes the file back whole.
#pragma once

#include <functional>
#include <string>

#include "finder/catalogue.h"

namespace tessaly {

// The lock file that serializes catalogue writers: the catalogue path + ".lock".
std::string catalogueLockPath(const std::string& cataloguePath);

enum class CatalogueEditStatus {
  kWritten,    // the change was applied and the file written
  kUnchanged,  // `change` returned false; nothing was written
  kFailed,     // the lock or the file could not be written; the file is as it was
};

// Takes the catalogue lock (waiting for other writers), reads the file, calls `change`
// on its entries and, when that returns true, writes them back (writeCatalogue). The
// catalogue as it then stands in the file is left in `*result` when result is not null.
// The file is written through `writer` (the default writer when null).
CatalogueEditStatus editCatalogue(const std::string& cataloguePath, const std::string& tempFolder,
                                  const std::function<bool(Catalogue&)>& change,
                                  Catalogue* result = nullptr,
                                  platform::FileWriter* writer = nullptr);

}  // namespace tessaly
