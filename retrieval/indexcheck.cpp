// SPDX-License-Identifier: GPL-3.0-or-later
// The consistency check of a DB's index files: sizes and the walk of the slot lists.
#include "retrieval/indexcheck.h"
#include "retrieval/indexfiles.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include "platform/littleendian.h"
#include "engine/records.h"

namespace tessaly {
namespace {

std::string number(std::uint64_t value) { return std::to_string(value); }

// "1 byte", "2 bytes": these messages reach the user as they are.
std::string counted(std::uint64_t value, const char* singular, const char* plural) {
  return number(value) + " " + (value == 1 ? singular : plural);
}

// The length of a regular file, or what keeps it from being one.
std::optional<std::string> regularFileLength(const std::string& path, std::uint64_t& length) {
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(path, error);
  if (!std::filesystem::exists(status)) {
    return "the index file " + path + " is missing";
  }
  if (!std::filesystem::is_regular_file(status)) {
    return "the index file " + path + " is not a regular file";
  }
  length = std::filesystem::file_size(path, error);
  if (error) {
    return "the index file " + path + " cannot be read";
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> checkSlotLists(std::string_view idx, const IndexFileLengths& lengths,
                                          const std::string& idxName) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(idx.data());
  std::uint64_t entries = 0;
  std::uint64_t slots = 0;
  std::uint64_t lastRecordOffset = 0;
  std::size_t p = 0;
  while (p < idx.size()) {
    if (idx.size() - p < 8) {
      return "the index file " + idxName + " is cut short inside the entry at byte " + number(p);
    }
    const int32_t count = decodeInt32(bytes + p);
    const auto recordOffset = static_cast<std::uint32_t>(decodeInt32(bytes + p + 4));
    if (count < 0 || count > kBigramSlots) {
      return "the index file " + idxName + " holds a slot count of " + std::to_string(count) +
             " at byte " + number(p);
    }
    const std::size_t slotBytes = 2 * static_cast<std::size_t>(count);
    if (idx.size() - p - 8 < slotBytes) {
      return "the index file " + idxName + " is cut short inside the entry at byte " + number(p);
    }
    if (entries > 0 && recordOffset <= lastRecordOffset) {
      return "the index file " + idxName + " lists its records out of order at byte " + number(p);
    }
    if (recordOffset >= lengths.record) {
      return "the index file " + idxName + " points past the end of the record file (" +
             number(recordOffset) + " of " + counted(lengths.record, "byte", "bytes") + ")";
    }
    for (std::size_t s = 0; s < static_cast<std::size_t>(count); ++s) {
      if (decodeUint16(bytes + p + 8 + 2 * s) >= kBigramSlots) {
        return "the index file " + idxName + " holds a slot number beyond " +
               std::to_string(kBigramSlots - 1) + " at byte " + number(p + 8 + 2 * s);
      }
    }
    lastRecordOffset = recordOffset;
    ++entries;
    slots += static_cast<std::uint64_t>(count);
    p += idxEntryBytes(static_cast<std::uint64_t>(count));
  }
  if (entries == 0 && lengths.record > 0) {
    return "the record file holds " + counted(lengths.record, "byte", "bytes") + ", but " +
           idxName + " lists no document";
  }
  if (lengths.vec != vecEntryBytes(slots)) {
    return "the weights file (.vec) holds " + counted(lengths.vec, "byte", "bytes") +
           ", but the slot lists of " + idxName + " need " + number(vecEntryBytes(slots));
  }
  if (lengths.inh != kInhEntryBytes * entries) {
    return "the offsets file (.inh) holds " + counted(lengths.inh / kInhEntryBytes, "entry", "entries") +
           ", but " + idxName + " holds " + number(entries);
  }
  return std::nullopt;
}

std::optional<std::string> checkIndexFiles(const std::string& indexBase, SlotLists* checked,
                                           std::string* concerns) {
  IndexFileLengths lengths;
  std::uint64_t idxLength = 0;
  const std::string idxPath = indexBase + ".idx";
  const auto failing = [concerns](const std::string& path, std::optional<std::string> problem) {
    if (concerns != nullptr) *concerns = path;
    return problem;
  };
  const std::string vecPath = indexBase + ".vec";
  const std::string inhPath = indexBase + ".inh";
  if (auto problem = regularFileLength(indexBase, lengths.record)) {
    return failing(indexBase, problem);
  }
  if (auto problem = regularFileLength(inhPath, lengths.inh)) return failing(inhPath, problem);
  if (auto problem = regularFileLength(idxPath, idxLength)) return failing(idxPath, problem);
  if (auto problem = regularFileLength(vecPath, lengths.vec)) return failing(vecPath, problem);
  std::ifstream in(idxPath, std::ios::binary);
  if (!in.is_open()) {
    return failing(idxPath, "the index file " + idxPath + " cannot be read");
  }
  // One read of the length just seen, into slot lists the search can take over: the
  // check runs before every search, and reading a large ".idx" byte by byte, or twice,
  // cost more than the walk of its slot lists.
  const auto length = static_cast<std::size_t>(idxLength);
  SlotLists lists((length + 1) / 2);
  char* bytes = reinterpret_cast<char*>(lists.data());
  in.read(bytes, static_cast<std::streamsize>(length));
  if (in.bad()) {
    return failing(idxPath, "the index file " + idxPath + " cannot be read");
  }
  // Fewer bytes than the length, or more after them: the file changed meanwhile.
  if (static_cast<std::uint64_t>(in.gcount()) != idxLength ||
      in.peek() != std::ifstream::traits_type::eof()) {
    return failing(idxPath, "the index file " + idxPath + " changed while it was read");
  }
  if (auto problem = checkSlotLists(std::string_view(bytes, length), lengths, idxPath)) {
    return failing(idxPath, problem);
  }
  if (checked != nullptr) {
    lists.resize(length / 2);  // a checked file has no odd byte; kept as a load keeps it
    decodeSlotLists(lists);
    *checked = std::move(lists);
  }
  return std::nullopt;
}

}  // namespace tessaly
