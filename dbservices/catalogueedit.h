// SPDX-License-Identifier: GPL-3.0-or-later
// Changing the catalogue file when other processes may change it too: each change
// re-reads the file under a lock, applies itself and writes the file back whole,
// keeping a file that did not read back cleanly beside the new one.
#pragma once

#include <functional>
#include <string>

#include "dbservices/catalogue.h"
#include "platform/clock.h"

namespace tessaly {

// The lock file that serializes catalogue writers: the catalogue path + ".lock".
std::string catalogueLockPath(const std::string& cataloguePath);

// Where a damaged catalogue is kept: the catalogue path + ".damaged-YYYYMMDD-HHMMSS"
// for `time`, e.g. "dbdescription.xml.damaged-20260314-095307".
std::string damagedCatalogueName(const std::string& cataloguePath,
                                 const platform::LocalDateTime& time);

enum class CatalogueEditStatus {
  kWritten,    // the change was applied and the file written
  kUnchanged,  // `change` returned false; nothing was written
  kFailed,     // the file could not be read, kept or written; it is as it was
};

// What an edit found beside its status.
struct CatalogueEditNotes {
  CatalogueDamage damage = CatalogueDamage::kNone;  // how the file read (readCatalogueFile)
  std::string damageDetail;
  std::string keptAs;   // where the damaged file was kept before it was replaced, or empty
  std::string failure;  // with kFailed: the cause in words, e.g. "cannot write ..."
};

// Takes the catalogue lock (waiting for other writers), reads the file, calls `change`
// on every entry that could be read and, when that returns true, writes them back
// (writeCatalogue) through `writer` (the default writer when null). A file that did not
// read back cleanly is never replaced without a copy: its bytes are first kept under
// damagedCatalogueName (a free name, "-2", "-3"... added when taken), and when that
// fails nothing is written. A file that exists but cannot be read is not changed at all
// (kFailed). The catalogue as it then stands in the file is left in `*result`, and what
// the edit found in `*notes`, when not null.
CatalogueEditStatus editCatalogue(const std::string& cataloguePath, const std::string& tempFolder,
                                  const std::function<bool(Catalogue&)>& change,
                                  Catalogue* result = nullptr,
                                  CatalogueEditNotes* notes = nullptr,
                                  platform::FileWriter* writer = nullptr);

}  // namespace tessaly
