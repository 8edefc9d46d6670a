// SPDX-License-Identifier: GPL-3.0-or-later
// Reuse of an old index's records in a rebuild: stamp checks, reading old entries, and
// the stamp of the new index.
#include "retrieval/indexreuse.h"

#include <cstdio>
#include <limits>

#include "platform/littleendian.h"
#include "engine/profile.h"
#include "retrieval/indexcommit.h"
#include "retrieval/indexfiles.h"
#include "retrieval/indexprofile.h"
#include "platform/process.h"
#include "textextract/textextract.h"

#ifndef TESSALY_VERSION
#error "the build names the program's version (TESSALY_VERSION)"
#endif

namespace tessaly {
namespace {

// A document changed within this long before the build started may have changed again
// within the same step of the file system's clock (FAT keeps 2 s steps): its record is
// made anew next time rather than trusted.
constexpr std::int64_t kClockStepNs = 2'000'000'000;

std::string keyOf(const std::string& link, const std::string& id) { return link + '\0' + id; }

std::string readWhole(const std::string& path, bool& found) {
  std::FILE* file = platform::openRegularFileForRead(path);
  found = file != nullptr;
  std::string bytes;
  if (file == nullptr) return bytes;
  char buffer[1 << 14];
  std::size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes.append(buffer, got);
  if (std::ferror(file)) found = false;
  std::fclose(file);
  return bytes;
}

// One old index file read front to back; seeks only when a record is skipped.
class OldFile {
 public:
  explicit OldFile(const std::string& path) : file_(platform::openRegularFileForRead(path)) {
    if (file_ != nullptr) std::setvbuf(file_, nullptr, _IOFBF, 1 << 20);
  }
  ~OldFile() { close(); }
  OldFile(const OldFile&) = delete;
  OldFile& operator=(const OldFile&) = delete;

  bool read(std::uint64_t offset, std::size_t length, std::string& out) {
    if (file_ == nullptr) return false;
    if (offset != position_) {
      if (offset > static_cast<std::uint64_t>(std::numeric_limits<long>::max()) ||
          std::fseek(file_, static_cast<long>(offset), SEEK_SET) != 0) {
        return false;
      }
      position_ = offset;
    }
    out.resize(length);
    const std::size_t got = length == 0 ? 0 : std::fread(out.data(), 1, length, file_);
    position_ += got;
    return got == length;
  }
  void close() {
    if (file_ != nullptr) std::fclose(file_);
    file_ = nullptr;
  }

 private:
  std::FILE* file_;
  std::uint64_t position_ = 0;
};

}  // namespace

struct IndexReuse::OldFiles {
  explicit OldFiles(const std::string& base)
      : record(base + kIndexFileExtensions[0]),
        idx(base + kIndexFileExtensions[2]),
        vec(base + kIndexFileExtensions[4]) {}
  OldFile record, idx, vec;
};

BuildInputs currentBuildInputs(const std::string& programFolder) {
  BuildInputs inputs;
  // Stamps of another version are never trusted: a change that gives another record
  // for the same document (extraction, vectors, record layout) comes with a new version.
  inputs.program = std::string("Tessaly ") + TESSALY_VERSION + ", record version " +
                   std::to_string(kRecordVersion);
  const std::unique_ptr<LanguageProfile> profile = loadIndexProfile(programFolder);
  std::string weights;
  for (int32_t weight : profile->weights) appendInt32(weights, weight);
  inputs.profile = digestUpdate(kDigestStart, weights);
  for (const std::string& name : converterProgramNames()) {
    ConverterStamp converter;
    converter.name = name;
    if (std::optional<platform::FileIdentity> identity =
            platform::fileIdentity(programFolder + platform::programFileName(name))) {
      converter.present = true;
      converter.size = identity->size;
      converter.modifiedNs = identity->modifiedNs;
    }
    inputs.converters.push_back(std::move(converter));
  }
  return inputs;
}

IndexReuse::IndexReuse(platform::FileWriter& writer, const std::string& oldBase,
                       const std::string& newBase, const std::string& programFolder,
                       bool allowReuse)
    : writer_(writer),
      newBase_(newBase),
      inputs_(currentBuildInputs(programFolder)),
      startNs_(std::numeric_limits<std::int64_t>::min()) {
  new_.inputs = inputs_;
  // The new stamp file, created now, carries the file system's own time: document
  // times come from the same clock, which the process's clock need not be.
  std::unique_ptr<platform::WritableFile> probe;
  if (writer_.open(newBase_ + kStampExtension, platform::OpenMode::kTruncate, probe).ok()) {
    probe->close();
    if (std::optional<platform::FileIdentity> created =
            platform::fileIdentity(newBase_ + kStampExtension)) {
      startNs_ = created->modifiedNs;
    }
  }

  if (!allowReuse) {
    fullBuildReason_ = "a full build was asked for";
    return;
  }
  // A first build has nothing to reuse and nothing to explain.
  if (!platform::pathExists(oldBase + kIndexFileExtensions[0])) return;
  bool found = false;
  const std::string bytes = readWhole(oldBase + kStampExtension, found);
  if (!found || bytes.empty()) {
    fullBuildReason_ = "no stamp of an earlier build";
    return;
  }
  std::string why;
  std::optional<IndexStamp> stamp = parseIndexStamp(bytes, &why);
  if (!stamp) {
    fullBuildReason_ = why;
    return;
  }
  if (stamp->inputs.program != inputs_.program || stamp->inputs.profile != inputs_.profile) {
    fullBuildReason_ = "the program or its language profile changed";
    return;
  }
  for (std::size_t i = 0; i < kIndexFileExtensions.size(); ++i) {
    const std::optional<FileDigest> digest = digestFile(oldBase + kIndexFileExtensions[i]);
    if (!digest || !(*digest == stamp->files[i])) {
      fullBuildReason_ = "the index files changed since they were stamped";
      return;
    }
  }
  convertersMatch_ = stamp->inputs.converters == inputs_.converters;
  old_ = std::move(*stamp);
  oldPlaces_ = entryPlaces(old_);
  for (std::size_t i = 0; i < old_.documents.size(); ++i) {
    const StampedDocument& document = old_.documents[i];
    if (document.reusable) oldByKey_.emplace(keyOf(document.link, document.id), i);
  }
  oldFiles_ = std::make_unique<OldFiles>(oldBase);
}

IndexReuse::~IndexReuse() = default;

std::optional<std::size_t> IndexReuse::find(
    const DocumentListEntry& entry, const std::optional<platform::FileIdentity>& identity) const {
  if (!identity || oldByKey_.empty()) return std::nullopt;
  const auto match = oldByKey_.find(keyOf(entry.link, entry.id));
  if (match == oldByKey_.end()) return std::nullopt;
  const StampedDocument& old = old_.documents[match->second];
  if (old.size != identity->size || old.modifiedNs != identity->modifiedNs) return std::nullopt;
  // A converted document's text is whatever its converter made of it.
  if (!convertersMatch_ && usesConverter(entry.link, ExtensionTable::Finder)) return std::nullopt;
  return match->second;
}

bool IndexReuse::readStored(std::size_t which, StoredRecord& out) {
  if (!oldFiles_ || which >= old_.documents.size()) return false;
  const StampedDocument& document = old_.documents[which];
  const StoredEntryPlace& place = oldPlaces_[which];
  std::string idxHead;
  if (!oldFiles_->record.read(place.recordOffset, document.recordLength, out.record) ||
      !oldFiles_->idx.read(place.idxOffset, kIdxEntryHeadBytes, idxHead) ||
      !oldFiles_->idx.read(place.idxOffset + kIdxEntryHeadBytes,
                           kSlotBytes * document.slotCount, out.slots) ||
      !oldFiles_->vec.read(place.vecOffset, vecEntryBytes(document.slotCount), out.weights)) {
    return false;
  }
  // The digests vouch for the files; the entry's own count and offset must agree too.
  const auto* head = reinterpret_cast<const unsigned char*>(idxHead.data());
  return decodeInt32(head) == static_cast<int32_t>(document.slotCount) &&
         decodeInt32(head + 4) == static_cast<int32_t>(place.recordOffset);
}

void IndexReuse::stampAppended(const DocumentListEntry& entry,
                               const std::optional<platform::FileIdentity>& identity,
                               std::uint32_t recordLength, std::uint32_t slotCount, bool reused) {
  StampedDocument document;
  document.link = entry.link;
  document.id = entry.id;
  if (identity) {
    document.size = identity->size;
    document.modifiedNs = identity->modifiedNs;
    document.reusable = startNs_ != std::numeric_limits<std::int64_t>::min() &&
                        identity->modifiedNs < startNs_ - kClockStepNs;
  }
  document.recordLength = recordLength;
  document.slotCount = slotCount;
  new_.documents.push_back(std::move(document));
  if (reused) ++reused_;
}

platform::FileStatus IndexReuse::writeStamp() {
  oldFiles_.reset();
  for (std::size_t i = 0; i < kIndexFileExtensions.size(); ++i) {
    const std::optional<FileDigest> digest = digestFile(newBase_ + kIndexFileExtensions[i]);
    if (!digest) return platform::writeWholeFile(writer_, newBase_ + kStampExtension, "");
    new_.files[i] = *digest;
  }
  std::string bytes = formatIndexStamp(new_);
  // Only a stamp that reads back describes the files; anything else would mislead the
  // next build, which then builds in full.
  if (!parseIndexStamp(bytes)) bytes.clear();
  return platform::writeWholeFile(writer_, newBase_ + kStampExtension, bytes);
}

}  // namespace tessaly
