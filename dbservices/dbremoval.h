// SPDX-License-Identifier: GPL-3.0-or-later
// Taking one DB out of the catalogue file as the finder's "DB löschen" does: through
// the locked edit that builds use, so entries other processes added meanwhile stay.
#pragma once

#include <cstddef>

#include "dbservices/catalogueedit.h"
#include "dbservices/startup.h"

namespace tessaly {

enum class DbRemovalStatus {
  kRemoved,   // the entry is gone from the file
  kNotFound,  // the file holds no such entry (another process removed it); unchanged
  kBuilding,  // the DB is being built; a build would write it back, so it stays
  kFailed,    // the file could not be read, kept or written; unchanged (notes.failure)
};

struct DbRemoval {
  DbRemovalStatus status = DbRemovalStatus::kFailed;
  Catalogue catalogue;       // the catalogue as it stands in the file afterwards
  CatalogueEditNotes notes;  // damage found, where a damaged file was kept, the failure
};

// Removes `entry` from the catalogue file of `paths`: the entry with its name whose
// link equals its link without regard to case; of several such, the one nearest to
// `position` (its place in the caller's list). Index files are not touched.
DbRemoval removeDbEntry(const FinderPaths& paths, const DbRecord& entry, std::size_t position);

}  // namespace tessaly
