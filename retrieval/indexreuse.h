// SPDX-License-Identifier: GPL-3.0-or-later
// Rebuilding an index from the records of its unchanged documents: finds the old record
// of a document whose path, id, length and modification time are as stamped, copies its
// bytes, and stamps every record of the new index for the next rebuild.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "retrieval/doclist.h"
#include "retrieval/indexfiles.h"
#include "retrieval/indexstamp.h"
#include "platform/files.h"
#include "platform/filewriter.h"

namespace tessaly {

// What shapes a record besides the document, for a build with programFolder: program
// version and record format, the primary language profile it loads, and the converter
// programs there.
BuildInputs currentBuildInputs(const std::string& programFolder);

// One rebuild's reuse of an old index and the stamp of the new one. Use: construct,
// hand to every buildIndex call that appends to newBase, then writeStamp().
class IndexReuse {
 public:
  // The new index is appended to the files at newBase, which must start empty (the
  // staging files of a rebuild); the old one lies at oldBase. Reads the old stamp
  // (oldBase + ".stamp") and checks it against the old index files (lengths and
  // digests) and against currentBuildInputs: a missing, damaged or foreign stamp, or
  // one that does not describe the files, means nothing is reused (fullBuildReason).
  // When only the converter programs changed, converted documents are extracted anew
  // and the others reused. allowReuse false forces a full build (the new index is still
  // stamped). Creates newBase + ".stamp" empty through `writer`, to learn the file
  // system's time at the start of the build.
  IndexReuse(platform::FileWriter& writer, const std::string& oldBase, const std::string& newBase,
             const std::string& programFolder, bool allowReuse);
  ~IndexReuse();
  IndexReuse(const IndexReuse&) = delete;
  IndexReuse& operator=(const IndexReuse&) = delete;

  // Why the old index cannot lend its records ("no stamp of an earlier build", "a full
  // build was asked for", ...); empty when it can, or when there is no old index.
  const std::string& fullBuildReason() const { return fullBuildReason_; }

  // Which old record `entry` may take over, given the document's identity read before
  // anything else was read of it. Safe for concurrent use.
  std::optional<std::size_t> find(const DocumentListEntry& entry,
                                  const std::optional<platform::FileIdentity>& identity) const;

  // Reads the entries of old record `which` (a result of find). False when they cannot
  // be read or do not agree with the stamp; the document is then extracted anew. Not
  // safe for concurrent use.
  bool readStored(std::size_t which, StoredRecord& out);

  // Notes the record just appended for `entry` to newBase, in append order: the bytes
  // it added to the record file and its slot count. Not safe for concurrent use.
  void stampAppended(const DocumentListEntry& entry,
                     const std::optional<platform::FileIdentity>& identity,
                     std::uint32_t recordLength, std::uint32_t slotCount, bool reused);

  // Records appended from the old index so far.
  int reused() const { return reused_; }

  // After the last buildIndex call: closes the old index files (a commit may then
  // replace them), digests newBase's index files and writes the stamp to
  // newBase + ".stamp". When the files do not match what was stamped (a buildIndex call
  // without this object, say), the stamp is left empty, so the next build is a full
  // one. Returns the failure to write the stamp.
  platform::FileStatus writeStamp();

 private:
  struct OldFiles;

  platform::FileWriter& writer_;
  std::string newBase_;
  std::string fullBuildReason_;
  BuildInputs inputs_;
  bool convertersMatch_ = false;
  std::int64_t startNs_;  // the file system's time when the build started
  IndexStamp old_;
  std::vector<StoredEntryPlace> oldPlaces_;
  std::unordered_map<std::string, std::size_t> oldByKey_;  // link + '\0' + id
  std::unique_ptr<OldFiles> oldFiles_;
  IndexStamp new_;
  int reused_ = 0;
};

}  // namespace tessaly
