// SPDX-License-Identifier: GPL-3.0-or-later
// Writer and reader of the record file entry and the ".inh", ".idx" and ".vec" entries.
#include "retrieval/indexfiles.h"

#include <algorithm>
#include <vector>

#include "platform/littleendian.h"
#include "retrieval/indexreuse.h"

namespace tessaly {
namespace {

// Appends a counted text: uint16 length, then the bytes. withZero adds the terminating
// zero byte (path, id, sentence) and counts it in the length; the title has none.
void appendText(std::string& out, const char* text, std::size_t length, bool withZero) {
  appendUint16(out, static_cast<uint16_t>(length + (withZero ? 1 : 0)));
  out.append(text, length);
  if (withZero) out.push_back('\0');
}


// Reads exactly `size` bytes; a short read means the entry ends early (or is still
// being written by a build on another thread) and the record is refused.
bool readExactly(std::FILE* file, void* buffer, std::size_t size) {
  return size == 0 || std::fread(buffer, 1, size, file) == size;
}

bool readUint16(std::FILE* file, uint16_t& value) {
  unsigned char bytes[2];
  if (!readExactly(file, bytes, sizeof bytes)) return false;
  value = decodeUint16(bytes);
  return true;
}

bool readInt32(std::FILE* file, int32_t& value) {
  unsigned char bytes[4];
  if (!readExactly(file, bytes, sizeof bytes)) return false;
  value = decodeInt32(bytes);
  return true;
}

// Reads a counted text into `text`, up to its first zero byte. A length beyond the
// reader's buffer is refused instead of read: such a record was not written here.
bool readText(std::FILE* file, std::vector<char>& buffer, std::string& text) {
  uint16_t length = 0;
  if (!readUint16(file, length)) return false;
  if (length > kRecordTextBuffer) return false;
  if (!readExactly(file, buffer.data(), length)) return false;
  const char* begin = buffer.data();
  const char* end = std::find(begin, begin + length, '\0');
  text.assign(begin, end);
  return true;
}

// Closes the file however the read ends.
struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

bool formatIndexEntries(const DocumentRecord& record, uint64_t recordOffset, uint64_t idxOffset,
                        uint64_t vecOffset, IndexEntries& out) {
  // A path the reader could not take back would make the record unreadable for good.
  if (record.path.size() + 1 > kRecordTextBuffer) return false;

  appendInt32(out.inh, static_cast<int32_t>(idxOffset));
  appendInt32(out.inh, static_cast<int32_t>(vecOffset));
  appendInt32(out.inh, static_cast<int32_t>(recordOffset));

  std::string& entry = out.record;
  appendInt32(entry, kRecordVersion);
  appendInt32(entry, kBigramSlots);
  appendInt32(entry, record.language);
  appendInt32(entry, record.reserved1);
  appendInt32(entry, record.reserved2);
  appendText(entry, record.path.data(), record.path.size(), true);
  const std::string id = record.idText();
  appendText(entry, id.data(), id.size(), true);
  const std::size_t titleLength =
      record.title ? std::min(record.title->size(), kRecordTextBuffer) : 0;
  appendText(entry, record.title ? record.title->data() : "", titleLength, false);
  // The weights live in ".vec"; the record carries no pairs, only their end marker.
  appendUint16(entry, kEndOfPairs);
  const SentenceRecord* summary =
      record.sortedSentences.empty() ? nullptr : record.sortedSentences.front().sentence;
  if (summary != nullptr && summary->text.size() <= kMaxSummaryLength) {
    appendUint16(entry, 1);
    appendText(entry, summary->text.data(), summary->text.size(), true);
  } else {
    appendUint16(entry, 0);
  }

  int32_t count = 0;
  for (int32_t weight : record.vector) count += weight > 0 ? 1 : 0;
  appendInt32(out.idx, count);
  appendInt32(out.idx, static_cast<int32_t>(recordOffset));
  for (int slot = 0; slot < kBigramSlots; ++slot) {
    if (record.vector[slot] > 0) {
      appendUint16(out.idx, static_cast<uint16_t>(slot));
      appendInt32(out.vec, record.vector[slot]);
    }
  }
  return true;
}

AppendOutcome appendIndexRecord(IndexFileSet& files, const DocumentRecord& record,
                                platform::FileStatus& failure) {
  IndexEntries entries;
  if (!formatIndexEntries(record, files.record->size(), files.idx->size(), files.vec->size(),
                          entries)) {
    return AppendOutcome::kPathTooLong;
  }
  // In the order of the offsets in ".inh"; an empty part is still handed on, which costs a
  // buffer check and keeps the failing writer's byte count exact.
  for (auto [file, bytes] : {std::pair{files.inh.get(), &entries.inh},
                             std::pair{files.record.get(), &entries.record},
                             std::pair{files.idx.get(), &entries.idx},
                             std::pair{files.vec.get(), &entries.vec}}) {
    failure = file->append(*bytes);
    if (!failure.ok()) return AppendOutcome::kWriteFailed;
  }
  return AppendOutcome::kWritten;
}

AppendOutcome appendStoredRecord(IndexFileSet& files, const StoredRecord& stored,
                                 platform::FileStatus& failure) {
  // Offsets follow from what precedes the entries in the new files, never from where
  // they stood in the old ones.
  const std::uint64_t recordOffset = files.record->size();
  std::string inh;
  appendInt32(inh, static_cast<int32_t>(files.idx->size()));
  appendInt32(inh, static_cast<int32_t>(files.vec->size()));
  appendInt32(inh, static_cast<int32_t>(recordOffset));
  std::string idx;
  appendInt32(idx, static_cast<int32_t>(stored.slots.size() / 2));
  appendInt32(idx, static_cast<int32_t>(recordOffset));
  idx += stored.slots;
  using Part = std::pair<platform::WritableFile*, std::string_view>;
  for (auto [file, bytes] : {Part{files.inh.get(), inh}, Part{files.record.get(), stored.record},
                             Part{files.idx.get(), idx}, Part{files.vec.get(), stored.weights}}) {
    failure = file->append(bytes);
    if (!failure.ok()) return AppendOutcome::kWriteFailed;
  }
  return AppendOutcome::kWritten;
}

namespace {

// The record reader's body; null when the entry is not whole.
std::unique_ptr<DocumentRecord> readRecordEntry(std::FILE* in, uint32_t offset) {
  if (std::fseek(in, static_cast<long>(offset), SEEK_SET) != 0) return nullptr;

  auto record = std::make_unique<DocumentRecord>();
  int32_t version = 0;
  int32_t dimension = 0;
  if (!readInt32(in, version) || !readInt32(in, dimension)) return nullptr;
  if (!readInt32(in, record->language) || !readInt32(in, record->reserved1) ||
      !readInt32(in, record->reserved2)) {
    return nullptr;
  }

  std::vector<char> buffer(kRecordTextBuffer);
  std::string id;
  std::string title;
  if (!readText(in, buffer, record->path) || !readText(in, buffer, id) ||
      !readText(in, buffer, title)) {
    return nullptr;
  }
  record->setId(id);
  record->title = std::move(title);

  for (;;) {
    uint16_t slot = 0;
    if (!readUint16(in, slot)) return nullptr;
    if (slot >= kEndOfPairs) break;
    int32_t weight = 0;
    if (!readInt32(in, weight)) return nullptr;
    // Slot 3249 is below the end marker but is no vector slot: read and dropped.
    if (slot < kBigramSlots) record->vector[slot] = weight;
  }

  uint16_t sentences = 0;
  if (!readUint16(in, sentences)) return nullptr;
  SentenceRecord* last = nullptr;
  for (uint16_t i = 0; i < sentences; ++i) {
    uint16_t length = 0;
    if (!readUint16(in, length)) return nullptr;
    std::string text(length, '\0');
    if (!readExactly(in, text.data(), length)) return nullptr;
    text.resize(std::find(text.begin(), text.end(), '\0') - text.begin());
    auto sentence = std::make_unique<SentenceRecord>();
    sentence->text = std::move(text);
    SentenceRecord* added = sentence.get();
    if (last == nullptr) {
      record->firstSentence = std::move(sentence);
    } else {
      last->next = std::move(sentence);
    }
    last = added;
    ++record->sentenceCount;
  }
  return record;
}

}  // namespace

std::unique_ptr<DocumentRecord> readIndexRecord(const std::string& recordPath, uint32_t offset,
                                                Status* failure) {
  // Read-only: a search must work on a write-protected index folder too.
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(recordPath.c_str(), "rb"));
  if (!file) {
    if (failure != nullptr) {
      *failure = Status::failure(StatusCode::kNotFound, "the record file cannot be opened",
                                 recordPath);
    }
    return nullptr;
  }
  std::unique_ptr<DocumentRecord> record = readRecordEntry(file.get(), offset);
  if (!record && failure != nullptr) {
    *failure = Status::failure(StatusCode::kDamaged,
                               "the record at offset " + std::to_string(offset) + " is not whole",
                               recordPath);
  }
  return record;
}

std::unique_ptr<DocumentRecord> readIndexRecord(std::FILE* recordFile, uint32_t offset) {
  return readRecordEntry(recordFile, offset);
}

}  // namespace tessaly
