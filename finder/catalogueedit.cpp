// Read-change-write of the catalogue under a lock file beside it.
#include "finder/catalogueedit.h"

#include <optional>

#include "platform/filelock.h"

namespace tessaly {

std::string catalogueLockPath(const std::string& cataloguePath) { return cataloguePath + ".lock"; }

CatalogueEditStatus editCatalogue(const std::string& cataloguePath, const std::string& tempFolder,
                                  const std::function<bool(Catalogue&)>& change,
                                  Catalogue* result, platform::FileWriter* writer) {
  std::optional<platform::FileLock> lock =
      platform::FileLock::acquire(catalogueLockPath(cataloguePath));
  if (!lock) {
    return CatalogueEditStatus::kFailed;
  }
  Catalogue catalogue = readCatalogue(cataloguePath, tempFolder);
  CatalogueEditStatus status = CatalogueEditStatus::kUnchanged;
  if (change(catalogue)) {
    status = writeCatalogue(catalogue, cataloguePath, writer) ? CatalogueEditStatus::kWritten
                                                      : CatalogueEditStatus::kFailed;
    if (status == CatalogueEditStatus::kFailed) {
      catalogue = readCatalogue(cataloguePath, tempFolder);
    }
  }
  if (result != nullptr) {
    *result = std::move(catalogue);
  }
  return status;
}

}  // namespace tessaly
