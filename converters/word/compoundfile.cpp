// SPDX-License-Identifier: GPL-3.0-or-later
// OLE2 compound file reader: header checks, DIFAT/FAT, mini FAT, directory tree, stream
// chains read in runs of adjacent sectors.
#include "converters/word/compoundfile.h"

#include <algorithm>

#include "platform/littleendian.h"

namespace tessaly {
namespace {

constexpr std::array<std::uint8_t, 8> kSignature = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
// Larger than any valid sector number, so the range checks on chains also catch this marker before
// it is used as an index.
constexpr std::uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr std::uint32_t kFreeSector = 0xFFFFFFFF;
// Same value as kFreeSector, but used for links between directory entries, not for sectors.
constexpr std::uint32_t kNoStream = 0xFFFFFFFF;
// Matches the shift of 6 that checkHeader insists on: 1 << 6 = 64.
constexpr std::uint32_t kMiniSectorSize = 64;
// The numbers start at byte 0x4C of the header, and 76 + 109 * 4 = 512, so they run up to byte
// 512.
constexpr std::size_t kHeaderDifatEntries = 109;
constexpr std::size_t kEntrySize = 128;
// Directory trees are walked with an explicit visited set; this bounds the directory
// itself so that a damaged header cannot make us allocate without end.
constexpr std::size_t kMaxEntries = 1u << 20;

// Folds A to Z only; other characters have to match exactly.
char16_t foldAscii(char16_t c) { return (c >= 'A' && c <= 'Z') ? static_cast<char16_t>(c + 32) : c; }

}  // namespace

bool CompoundFile::hasSignature(std::span<const std::uint8_t> data) {
  return data.size() >= kSignature.size() && std::equal(kSignature.begin(), kSignature.end(), data.begin());
}

// The order of the steps matters. checkHeader sets the sector size and count that all later reads
// use, loadFat fills the table that loadDirectory follows, and loadMiniFat needs both the FAT and
// the size in the root entry. The result keeps a pointer to source, which must outlive it.
std::optional<CompoundFile> CompoundFile::open(const ByteSource& source, std::string& error) {
  CompoundFile file;
  file.source_ = &source;
  if (source.size() < kHeaderSize || !source.read(0, file.header_) || !hasSignature(file.header_)) {
    error = "not a compound file";
    return std::nullopt;
  }
  if (!file.checkHeader(error) || !file.loadFat(error) || !file.loadDirectory(readUint32(file.header_, 0x30), error) ||
      !file.loadMiniFat(error))
    return std::nullopt;
  return file;
}

bool CompoundFile::checkHeader(std::string& error) {
  std::uint16_t byteOrder = readUint16(header_, 0x1C);
  std::uint16_t sectorShift = readUint16(header_, 0x1E);
  std::uint16_t miniShift = readUint16(header_, 0x20);
  // A shift of 9 means sectors of 512 bytes, 12 means 4096.
  if (byteOrder != 0xFFFE || (sectorShift != 9 && sectorShift != 12) || miniShift != 6) {
    error = "damaged compound file header";
    return false;
  }
  sectorSize_ = 1u << sectorShift;
  const std::uint64_t fileSize = source_->size();
  // The header takes up the space of one sector, so a file must have at least that. With 512-byte
  // sectors, 2048 bytes give 2047 / 512 = 3 sectors after the header, and 2049 bytes give 4, the
  // last one byte long.
  if (fileSize < sectorSize_) {
    error = "truncated compound file";
    return false;
  }
  // Sector n starts at (n + 1) * sectorSize; a short last sector still counts, reads
  // from it are clipped to the file.
  sectorCount_ = static_cast<std::uint32_t>(std::min<std::uint64_t>((fileSize - 1) / sectorSize_, 0xFFFFFFF0u));
  miniCutoff_ = readUint32(header_, 0x38);

  // Every count and position the header holds must fit the file, before any of it is
  // read: a damaged header must not make us read or allocate the file's size.
  const std::uint32_t fatSectors = readUint32(header_, 0x2C);
  const std::uint32_t difatSectors = readUint32(header_, 0x48);
  const std::uint32_t directory = readUint32(header_, 0x30);
  const std::uint32_t miniFatStart = readUint32(header_, 0x3C);
  const std::uint32_t miniFatSectors = readUint32(header_, 0x40);
  // The most FAT sectors the header and the DIFAT can name. Each DIFAT sector gives up its last
  // slot to the link, so with 512-byte sectors two of them reach 109 + 2 * 127 = 363. The product
  // is taken in 64 bits so it cannot wrap.
  const std::uint64_t fatReach = kHeaderDifatEntries + std::uint64_t{difatSectors} * (sectorSize_ / 4 - 1);
  if (fatSectors == 0 || fatSectors > sectorCount_ || difatSectors > sectorCount_ || fatSectors > fatReach) {
    error = "damaged compound file header (FAT size does not fit the file)";
    return false;
  }
  if (directory >= sectorCount_) {
    error = "damaged compound file header (directory outside the file)";
    return false;
  }
  // The start is checked only when there are mini FAT sectors; the end marker is allowed because
  // loadMiniFat takes it as "no mini FAT".
  if (miniFatSectors > sectorCount_ || (miniFatSectors > 0 && miniFatStart != kEndOfChain && miniFatStart >= sectorCount_)) {
    error = "damaged compound file header (mini FAT outside the file)";
    return false;
  }
  return true;
}

// The last sector of the file may come back shorter than sectorSize_, so a caller that needs a
// full one has to check the length.
bool CompoundFile::readSector(std::uint32_t number, std::vector<std::uint8_t>& bytes) const {
  // Widened before the 1 is added: in 32 bits 0xFFFFFFFF + 1 would be 0 and point at the header.
  const std::uint64_t start = (std::uint64_t{number} + 1) * sectorSize_;
  if (number >= sectorCount_ || start >= source_->size()) return false;
  bytes.resize(static_cast<std::size_t>(std::min<std::uint64_t>(sectorSize_, source_->size() - start)));
  return source_->read(start, bytes);
}

bool CompoundFile::loadFat(std::string& error) {
  const std::uint32_t fatSectors = readUint32(header_, 0x2C);
  std::vector<std::uint32_t> fatSectorNumbers;
  for (std::size_t i = 0; i < kHeaderDifatEntries && fatSectorNumbers.size() < fatSectors; ++i) {
    fatSectorNumbers.push_back(readUint32(header_, 0x4C + i * 4));
  }
  // Further FAT sector numbers live in the DIFAT chain; the last slot of each DIFAT
  // sector names the next one.
  std::uint32_t difat = readUint32(header_, 0x44);
  std::uint32_t difatLeft = readUint32(header_, 0x48);
  // With 512-byte sectors 127 numbers, followed by the link at byte 508.
  const std::size_t perSector = sectorSize_ / 4 - 1;
  std::uint32_t visited = 0;
  std::vector<std::uint8_t> bytes;
  while (fatSectorNumbers.size() < fatSectors) {
    // The walk has two bounds: the number of DIFAT sectors the header states, and the number of
    // sectors in the file, which ends a chain that loops.
    if (difat == kEndOfChain || difat == kFreeSector || difatLeft == 0 || ++visited > sectorCount_) {
      error = "damaged DIFAT";
      return false;
    }
    if (!readSector(difat, bytes) || bytes.size() < sectorSize_) {
      error = "DIFAT sector out of range";
      return false;
    }
    for (std::size_t i = 0; i < perSector && fatSectorNumbers.size() < fatSectors; ++i)
      fatSectorNumbers.push_back(readUint32(bytes, i * 4));
    difat = readUint32(bytes, perSector * 4);
    --difatLeft;
  }
  // Done before the table is reserved and read. A free or end marker among the numbers is out of
  // range as well and is refused here.
  for (std::uint32_t number : fatSectorNumbers) {
    if (number >= sectorCount_) {
      error = "FAT sector out of range";
      return false;
    }
  }
  // fat_[n] will hold the sector that follows sector n. The reserve stays in proportion to the
  // file because checkHeader limited the number of FAT sectors to sectorCount_.
  fat_.reserve(fatSectorNumbers.size() * (sectorSize_ / 4));
  for (std::uint32_t number : fatSectorNumbers) {
    if (!readSector(number, bytes)) {
      error = "FAT sector out of range";
      return false;
    }
    // A short final sector is padded with free entries.
    for (std::size_t i = 0; i < sectorSize_ / 4; ++i)
      fat_.push_back(i * 4 + 4 <= bytes.size() ? readUint32(bytes, i * 4) : kFreeSector);
  }
  return true;
}

bool CompoundFile::loadMiniFat(std::string& error) {
  // The mini FAT and the mini stream (held by the root entry) serve small streams.
  const std::uint32_t miniFatStart = readUint32(header_, 0x3C);
  const std::uint32_t miniFatSectors = readUint32(header_, 0x40);
  // Not an error: miniFat_ stays empty, and only a later attempt to read a small stream fails.
  if (miniFatSectors == 0 || miniFatStart == kEndOfChain) return true;
  std::vector<std::uint8_t> bytes;
  if (!readChain(miniFatStart, std::uint64_t{miniFatSectors} * sectorSize_, bytes, error)) return false;
  // Three sectors of 512 bytes give 384 entries, enough for a mini stream of 384 * 64 = 24576
  // bytes.
  miniFat_.resize(bytes.size() / 4);
  for (std::size_t i = 0; i < miniFat_.size(); ++i) miniFat_[i] = readUint32(bytes, i * 4);
  // The mini stream holds no more than the mini FAT can chain.
  if (entries_[0].size > std::uint64_t{miniFat_.size()} * kMiniSectorSize) {
    error = "damaged mini stream (larger than its mini FAT)";
    return false;
  }
  return true;
}

// Follows the chain just as far as size requires; links beyond that are not looked at. On failure
// out is empty, and a size of 0 succeeds with no bytes.
bool CompoundFile::readChain(std::uint32_t start, std::uint64_t size, std::vector<std::uint8_t>& out,
                             std::string& error) const {
  out.clear();
  // Comes first because it bounds the reserve and the resize below by the size of the file.
  if (size > source_->size()) {
    error = "stream larger than the file";
    return false;
  }
  // Walk the whole chain first, so that a damaged one is refused before its sectors are
  // read; then read runs of adjacent sectors at once.
  std::vector<std::uint32_t> chain;
  // Rounds up to whole sectors: 1000 bytes need (1000 + 511) / 512 = 2.
  const std::uint64_t needed = (size + sectorSize_ - 1) / sectorSize_;
  chain.reserve(static_cast<std::size_t>(needed));
  std::vector<bool> visited(sectorCount_, false);
  std::uint32_t current = start;
  while (chain.size() < needed) {
    // Both limits are needed: the FAT is filled in whole sectors and can have more entries than
    // the file has sectors, while visited has one flag for each sector.
    if (current >= fat_.size() || current >= sectorCount_) {
      error = current == kEndOfChain ? "stream chain ends early" : "sector chain leaves the file";
      return false;
    }
    if (visited[current]) {
      error = "sector chain loops";
      return false;
    }
    visited[current] = true;
    chain.push_back(current);
    current = fat_[current];
  }
  out.resize(static_cast<std::size_t>(size));
  std::size_t filled = 0;
  // The chain 5, 6, 7, 12 is read in two runs. With 512-byte sectors the first starts at (5 + 1) *
  // 512 = 3072 and covers 1536 bytes.
  for (std::size_t i = 0; i < chain.size();) {
    std::size_t run = 1;
    while (i + run < chain.size() && chain[i + run] == chain[i] + run) ++run;
    const std::uint64_t offset = (std::uint64_t{chain[i]} + 1) * sectorSize_;
    // Clips the last run to the end of the stream: if that chain holds 1800 bytes, the second run
    // takes 1800 - 1536 = 264.
    const std::size_t take = static_cast<std::size_t>(std::min<std::uint64_t>(std::uint64_t{run} * sectorSize_, size - filled));
    if (!source_->read(offset, std::span<std::uint8_t>(out).subspan(filled, take))) {
      out.clear();
      error = "truncated compound file";
      return false;
    }
    filled += take;
    i += run;
  }
  return true;
}

// The first call that gets this far fills miniStream_ although the method is const, so calls on
// one object from several threads need a lock. Unlike readChain, a failure midway leaves the bytes
// copied so far in out.
bool CompoundFile::readMiniChain(std::uint32_t start, std::uint64_t size,
                                 std::vector<std::uint8_t>& out, std::string& error) const {
  out.clear();
  if (miniFat_.empty()) {
    error = "small stream without a mini FAT";
    return false;
  }
  if (!miniStreamLoaded_) {
    const Entry& root = entries_[0];
    // A root without data leaves the mini stream empty, and the size check below then refuses the
    // request. The flag is set only after success, so a failed load is tried again by the next
    // call.
    if (root.size > 0 && root.startSector != kEndOfChain && !readChain(root.startSector, root.size, miniStream_, error))
      return false;
    miniStreamLoaded_ = true;
  }
  if (size > miniStream_.size()) {
    error = "small stream larger than the mini stream";
    return false;
  }
  out.reserve(static_cast<std::size_t>(size));
  std::uint32_t current = start;
  std::vector<bool> visited(miniFat_.size(), false);
  while (out.size() < size) {
    // A position within the mini stream, not the file: mini sector 10 starts at byte 640.
    std::size_t offset = std::size_t{current} * kMiniSectorSize;
    if (current >= miniFat_.size() || offset >= miniStream_.size() || visited[current]) {
      error = "damaged mini sector chain";
      return false;
    }
    visited[current] = true;
    // A stream of 150 bytes is copied as 64, 64 and 22. The third limit applies where the mini
    // stream itself ends inside a mini sector.
    std::size_t take = std::min<std::uint64_t>(
        {std::uint64_t{kMiniSectorSize}, size - out.size(), miniStream_.size() - offset});
    out.insert(out.end(), miniStream_.begin() + static_cast<std::ptrdiff_t>(offset),
               miniStream_.begin() + static_cast<std::ptrdiff_t>(offset + take));
    if (take < kMiniSectorSize && out.size() < size) {
      error = "truncated mini stream";
      return false;
    }
    current = miniFat_[current];
  }
  return true;
}

bool CompoundFile::loadDirectory(std::uint32_t firstSector, std::string& error) {
  // The directory's length is not stored for 512-byte sectors: follow the chain to its end.
  std::uint32_t current = firstSector;
  std::vector<bool> visited(sectorCount_, false);
  std::vector<std::uint8_t> bytes;
  while (current != kEndOfChain) {
    // The range tests stand before visited[current], which would otherwise be read out of bounds.
    if (current >= fat_.size() || current >= sectorCount_ || visited[current] || entries_.size() >= kMaxEntries) {
      error = "damaged directory chain";
      return false;
    }
    visited[current] = true;
    if (!readSector(current, bytes) || bytes.size() < sectorSize_) {
      error = "directory sector out of range";
      return false;
    }
    for (std::size_t at = 0; at + kEntrySize <= bytes.size(); at += kEntrySize) {
      Entry entry;
      // The stored length counts bytes including the closing zero: a name of four letters has 10.
      // The cap of 64 keeps a damaged length inside the name field.
      std::size_t nameBytes = std::min<std::size_t>(readUint16(bytes, at + 0x40), 64);
      for (std::size_t i = 0; i + 1 < nameBytes; i += 2) {
        char16_t c = static_cast<char16_t>(readUint16(bytes, at + i));
        if (c == 0) break;
        entry.name.push_back(c);
      }
      entry.type = bytes[at + 0x42];
      entry.left = readUint32(bytes, at + 0x44);
      entry.right = readUint32(bytes, at + 0x48);
      entry.child = readUint32(bytes, at + 0x4C);
      entry.startSector = readUint32(bytes, at + 0x74);
      // Version 3 files may leave garbage in the high half of the size.
      entry.size = sectorSize_ == 512 ? readUint32(bytes, at + 0x78)
                                      : (readUint32(bytes, at + 0x78) | (std::uint64_t{readUint32(bytes, at + 0x7C)} << 32));
      // Entries of every type are kept, unused ones too, because left, right and child are
      // positions in this list.
      entries_.push_back(std::move(entry));
    }
    current = fat_[current];
  }
  // The rest of the class uses entries_[0] as the root without asking again; type 5 marks it.
  if (entries_.empty() || entries_[0].type != 5) {
    error = "compound file without a root entry";
    return false;
  }
  if (entries_[0].size > source_->size()) {
    error = "damaged directory (mini stream larger than the file)";
    return false;
  }
  return true;
}

// Goes through left and right only, so entries inside a storage below the root are not found. It
// tries both sides instead of relying on the sort order, which a damaged tree may break. The
// pointer returned points into entries_.
const CompoundFile::Entry* CompoundFile::findRootEntry(std::string_view name) const {
  // Children of the root form a red-black tree through left/right; walk it iteratively
  // and never visit an entry twice, so damaged links cannot loop.
  std::vector<bool> visited(entries_.size(), false);
  std::vector<std::uint32_t> pending = {entries_[0].child};
  while (!pending.empty()) {
    std::uint32_t index = pending.back();
    pending.pop_back();
    // A bad or repeated link is skipped, not reported, so the intact part of the tree can still be
    // searched.
    if (index == kNoStream || index >= entries_.size() || visited[index]) continue;
    visited[index] = true;
    const Entry& entry = entries_[index];
    // Equal lengths are also what keeps entry.name[i] in range in the loop below.
    if (entry.name.size() == name.size()) {
      bool same = true;
      for (std::size_t i = 0; i < name.size() && same; ++i)
        same = foldAscii(entry.name[i]) == foldAscii(static_cast<char16_t>(static_cast<unsigned char>(name[i])));
      // Type 1 is a storage, type 2 a stream. With any other type the walk goes on despite the
      // matching name.
      if (same && (entry.type == 1 || entry.type == 2)) return &entry;
    }
    pending.push_back(entry.left);
    pending.push_back(entry.right);
  }
  return nullptr;
}

// True for a storage as well as a stream, so it does not promise that readRootStream will succeed.
bool CompoundFile::hasRootEntry(std::string_view name) const { return findRootEntry(name) != nullptr; }

bool CompoundFile::readRootStream(std::string_view name, std::vector<std::uint8_t>& content,
                                  std::string& error) const {
  const Entry* entry = findRootEntry(name);
  if (entry == nullptr || entry->type != 2) {
    error = "no stream " + std::string(name);
    return false;
  }
  // An empty stream has no chain to follow, so its start sector is not looked at.
  if (entry->size == 0) {
    content.clear();
    return true;
  }
  if (entry->size > source_->size()) {
    error = "stream larger than the file";
    return false;
  }
  if (entry->size > kMaxStreamBytes) {
    error = "stream too large";
    return false;
  }
  // The header's cutoff decides which table start sectors refer to. With a cutoff of 4096, a
  // stream of 4095 bytes is chained in mini sectors and one of 4096 bytes in full sectors.
  if (entry->size < miniCutoff_) return readMiniChain(entry->startSector, entry->size, content, error);
  return readChain(entry->startSector, entry->size, content, error);
}

}  // namespace tessaly
