// Fuzz target: any bytes as an HTML file, read with each of the three reader variants.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "textextract/readers.h"

namespace {

// One scratch file per fuzzing process.
const std::string& scratchPath() {
  static const std::string path =
      (std::filesystem::temp_directory_path() /
       ("html_reader_fuzz-" + std::to_string(std::random_device()()) + ".htm"))
          .string();
  // Remove the scratch file when the fuzzing process ends.
  static const bool cleanupRegistered = [] {
    std::atexit([] { std::remove(path.c_str()); });
    return true;
  }();
  (void)cleanupRegistered;
  return path;
}

void checkSentences(const tessaly::DocumentRecord& doc) {
  int count = 0;
  for (const tessaly::SentenceRecord* s = doc.firstSentence.get(); s; s = s->next.get()) {
    ++count;
    if (s->text.size() > 99999 || s->text.find('\0') != std::string::npos ||
        s->text.empty() || s->text[0] == ' ') {
      std::abort();
    }
  }
  if (count != doc.sentenceCount || count > 4001) {
    std::abort();
  }
  if (doc.title && doc.title->size() > 99998) {
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::FILE* file = std::fopen(scratchPath().c_str(), "wb");
  if (file == nullptr) {
    return 0;
  }
  std::fwrite(data, 1, size, file);
  std::fclose(file);
  for (tessaly::HtmlVariant variant :
       {tessaly::HtmlVariant::SourceHtml, tessaly::HtmlVariant::ConvertedDocument,
        tessaly::HtmlVariant::ConvertedPdf}) {
    tessaly::DocumentRecord doc;
    if (tessaly::readHtmlSentences(doc, scratchPath(), variant) != 1) {
      std::abort();
    }
    checkSentences(doc);
  }
  return 0;
}
