// SPDX-License-Identifier: GPL-3.0-or-later
// Read-change-write of the catalogue under a lock file beside it.
#include "dbservices/catalogueedit.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>

#include "platform/atomicfile.h"
#include "platform/filelock.h"
#include "platform/files.h"

namespace tessaly {
namespace {

// Binary mode keeps line ends and stray bytes unchanged, so the kept copy matches the damaged file
// byte for byte.
std::optional<std::string> readBytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    return std::nullopt;
  }
  std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  if (file.bad()) {
    return std::nullopt;
  }
  return bytes;
}

// Copies the damaged file to a free dated name beside it; the name, or empty on failure.
// A copy rather than a rename: should the process die before the new catalogue is in
// place, the damaged file is still where every reader looks.
std::string keepDamagedCatalogue(const std::string& cataloguePath) {
  std::optional<std::string> bytes = readBytes(cataloguePath);
  if (!bytes) {
    return "";
  }
  const std::string base = damagedCatalogueName(cataloguePath, platform::localNow());
  std::string name = base;
  // The stamp is only exact to the second, so two copies in the same second need a suffix. The
  // names tried are the base, then "-2" up to "-999".
  for (int attempt = 2; platform::pathExists(name) && attempt < 1000; ++attempt) {
    name = base + "-" + std::to_string(attempt);
  }
  // The loop may also end because its attempts ran out. The name is tested again, since
  // replaceFile would overwrite an earlier copy. The copy goes through the default writer, not
  // through the one given to editCatalogue.
  if (platform::pathExists(name) ||
      !platform::replaceFile(platform::defaultFileWriter(), name, *bytes, true).ok()) {
    return "";
  }
  return name;
}

}  // namespace

// A lock on the catalogue itself would stay with the old file once a rename puts a new one in its
// place, so a separate file that is not replaced carries it.
std::string catalogueLockPath(const std::string& cataloguePath) { return cataloguePath + ".lock"; }

std::string damagedCatalogueName(const std::string& cataloguePath,
                                 const platform::LocalDateTime& time) {
  char stamp[64];
  // The remainders bound the width of each number; with the fixed letters the stamp takes 24
  // characters, well within the buffer.
  std::snprintf(stamp, sizeof stamp, ".damaged-%04d%02d%02d-%02d%02d%02d", time.year % 10000,
                time.month % 100, time.day % 100, time.hour % 100, time.minute % 100,
                time.second % 100);
  return cataloguePath + stamp;
}

CatalogueEditStatus editCatalogue(const std::string& cataloguePath, const std::string& tempFolder,
                                  const std::function<bool(Catalogue&)>& change,
                                  Catalogue* result, CatalogueEditNotes* notes,
                                  platform::FileWriter* writer) {
  CatalogueEditNotes found;
  CatalogueEditStatus status = CatalogueEditStatus::kUnchanged;
  Catalogue catalogue;
  // The lock is held until the function returns, so the read, the change, the copy, the write and
  // the read after a failure all happen under it. Reading before locking could drop an entry
  // another process had just added.
  std::optional<platform::FileLock> lock =
      platform::FileLock::acquire(catalogueLockPath(cataloguePath));
  if (!lock) {
    // On this path the file is not read and `change` is not called, so `*result` receives no
    // entries.
    status = CatalogueEditStatus::kFailed;
    found.failure = "cannot create the lock file " + catalogueLockPath(cataloguePath);
  } else {
    CatalogueReading reading = readCatalogueFile(cataloguePath, tempFolder);
    found.damage = reading.damage;
    found.damageDetail = reading.detail;
    catalogue = std::move(reading.entries);
    if (reading.damage == CatalogueDamage::kUnreadable) {
      // Whatever it holds cannot be kept, so it must not be replaced either.
      status = CatalogueEditStatus::kFailed;
      found.failure = "cannot read the catalogue " + cataloguePath + ": " + reading.detail;
    } else if (change(catalogue)) {
      if (!reading.clean()) {
        found.keptAs = keepDamagedCatalogue(cataloguePath);
      }
      // The copy must exist before writeCatalogue runs, because the write replaces the only other
      // place where the unread parts still are.
      if (!reading.clean() && found.keptAs.empty()) {
        status = CatalogueEditStatus::kFailed;
        found.failure = "cannot keep a copy of the damaged catalogue " + cataloguePath;
      } else if (writeCatalogue(catalogue, cataloguePath, writer)) {
        status = CatalogueEditStatus::kWritten;
      } else {
        status = CatalogueEditStatus::kFailed;
        found.failure = "cannot write the catalogue " + cataloguePath;
      }
      if (status == CatalogueEditStatus::kFailed) {
        // The entries in memory already carry the change that did not reach the file, so they are
        // read again for `*result`.
        catalogue = readCatalogueFile(cataloguePath, tempFolder).entries;
      }
    }
  }
  if (result != nullptr) {
    *result = std::move(catalogue);
  }
  if (notes != nullptr) {
    *notes = std::move(found);
  }
  return status;
}

}  // namespace tessaly
