// Fuzz target: any bytes as a plain-text file, read with the plain-text reader.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "textextract/readers.h"

namespace {

const std::string& scratchPath() {
  static const std::string path =
      (std::filesystem::temp_directory_path() /
       ("plain_reader_fuzz-" + std::to_string(std::random_device()()) + ".txt"))
          .string();
  // Remove the scratch file when the fuzzing process ends.
  static const bool cleanupRegistered = [] {
    std::atexit([] { std::remove(path.c_str()); });
    return true;
  }();
  (void)cleanupRegistered;
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::FILE* file = std::fopen(scratchPath().c_str(), "wb");
  if (file == nullptr) {
    return 0;
  }
  std::fwrite(data, 1, size, file);
  std::fclose(file);
  tessaly::DocumentRecord doc(scratchPath());
  if (tessaly::readPlainSentences(doc) != 1) {
    std::abort();
  }
  int count = 0;
  for (const tessaly::SentenceRecord* s = doc.firstSentence.get(); s; s = s->next.get()) {
    ++count;
    if (s->text.size() > 99999 || s->text.find('\0') != std::string::npos ||
        s->text.empty() || s->text[0] == ' ' || s->text.find('\n') != std::string::npos) {
      std::abort();
    }
  }
  if (count != doc.sentenceCount || count > 5001) {
    std::abort();
  }
  return 0;
}
