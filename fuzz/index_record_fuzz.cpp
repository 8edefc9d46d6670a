// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target: any bytes as a record file, read back at offset 0 and at an offset taken
// from the input; a record that comes back must respect the reader's limits.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "retrieval/indexfiles.h"

namespace {

// One scratch file per fuzzing process.
const std::string& scratchPath() {
  static const std::string path =
      (std::filesystem::temp_directory_path() /
       ("index_record_fuzz-" + std::to_string(std::random_device()()) + ".rec"))
          .string();
  return path;
}

void check(const tessaly::DocumentRecord& record) {
  if (record.path.size() > tessaly::kRecordTextBuffer) std::abort();
  if (record.idText().size() > 23) std::abort();
  if (record.title && record.title->size() > tessaly::kRecordTextBuffer) std::abort();
  int count = 0;
  for (const tessaly::SentenceRecord* s = record.firstSentence.get(); s; s = s->next.get()) {
    if (s->text.find('\0') != std::string::npos) std::abort();
    ++count;
  }
  if (count != record.sentenceCount) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::FILE* file = std::fopen(scratchPath().c_str(), "wb");
  if (file == nullptr) return 0;
  if (size > 0) std::fwrite(data, 1, size, file);
  std::fclose(file);

  uint32_t offsets[2] = {0, 0};
  if (size >= 2) offsets[1] = static_cast<uint32_t>((data[0] | (data[1] << 8)) % (size + 8));
  for (uint32_t offset : offsets) {
    if (auto record = tessaly::readIndexRecord(scratchPath(), offset)) check(*record);
  }
  return 0;
}
