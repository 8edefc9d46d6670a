// SPDX-License-Identifier: GPL-3.0-or-later
// The stamp file of an index: which document each record came from (path, id, length,
// modification time), what else shaped the records, and the index files it describes,
// so that a rebuild can reuse the records of unchanged documents.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessaly {

// One file's length and a 64-bit digest of its bytes.
struct FileDigest {
  std::uint64_t length = 0;
  std::uint64_t digest = 0;
  bool operator==(const FileDigest&) const = default;
};

// A converter program as it was when the records were made: absent, or its length and
// modification time.
struct ConverterStamp {
  std::string name;  // the program's file name, e.g. "tescvpdf"
  bool present = false;
  std::uint64_t size = 0;
  std::int64_t modifiedNs = 0;
  bool operator==(const ConverterStamp&) const = default;
};

// Everything besides the document itself that decides the bytes of a record.
struct BuildInputs {
  std::string program;         // program name, version and record format
  std::uint64_t profile = 0;   // digest of the primary language profile the build used
  std::vector<ConverterStamp> converters;  // for converted documents only
  bool operator==(const BuildInputs&) const = default;
};

// One record of the index, in file order.
struct StampedDocument {
  std::string link;  // the document list entry's link, as stored in the record
  std::string id;    // the entry's id
  std::uint64_t size = 0;
  std::int64_t modifiedNs = 0;
  // False when the record must not be reused: the document's identity could not be
  // read, or its modification time lay so close to the build's start that a change
  // within the file system's clock step could hide behind it.
  bool reusable = false;
  std::uint32_t recordLength = 0;  // bytes of its record file entry
  std::uint32_t slotCount = 0;     // slots of its ".idx" entry (and weights in ".vec")
  bool operator==(const StampedDocument&) const = default;
};

struct IndexStamp {
  BuildInputs inputs;
  // The index files described, in kIndexFileExtensions order: record file, ".inh",
  // ".idx", ".wdx", ".vec".
  std::array<FileDigest, 5> files;
  std::vector<StampedDocument> documents;
  bool operator==(const IndexStamp&) const = default;
};

// Where one document's entries lie in the index files; derived from the stamp, since
// every entry follows the one before it.
struct StoredEntryPlace {
  std::uint64_t recordOffset = 0;
  std::uint64_t idxOffset = 0;
  std::uint64_t vecOffset = 0;
};

// The digest every stamp uses: 64 bits over the bytes, the same on every platform.
// digestUpdate continues a digest over more bytes; start from kDigestStart.
inline constexpr std::uint64_t kDigestStart = 14695981039346656037ull;
std::uint64_t digestUpdate(std::uint64_t digest, std::string_view bytes);

// The length and digest of the file at `path`; none when it cannot be read whole.
std::optional<FileDigest> digestFile(const std::string& path);

// The stamp as file bytes (little-endian, with a digest of itself at the end).
std::string formatIndexStamp(const IndexStamp& stamp);

// Reads stamp file bytes. Refuses (with the reason in `why`, when given) anything that
// formatIndexStamp did not write: another format, a wrong self-digest, texts or counts
// running past the end, trailing bytes, and documents whose entries do not add up to
// the described files' lengths (12 bytes of ".inh" per record, 8 + 2 per slot of
// ".idx", 4 per slot of ".vec", an empty ".wdx"). Any input is safe.
std::optional<IndexStamp> parseIndexStamp(std::string_view bytes, std::string* why = nullptr);

// The places of every document's entries, in order. REQUIRES: a stamp parseIndexStamp
// accepted (or one whose documents are in file order from offset 0).
std::vector<StoredEntryPlace> entryPlaces(const IndexStamp& stamp);

}  // namespace tessaly
