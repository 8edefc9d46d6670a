// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target: summarizeDocument on arbitrary document (and reference) bytes with
// arbitrary options and output buffers of 0 to 64,000 bytes. The buffer is allocated
// with its exact size, so AddressSanitizer reports any byte written past it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>

#include "summarizer/summarize.h"

namespace {

namespace fs = std::filesystem;

const fs::path& scratchFolder() {
  static const fs::path folder = [] {
    fs::path path = fs::temp_directory_path() /
                    ("summarize_fuzz-" + std::to_string(std::random_device()()));
    fs::create_directories(path);
    std::atexit([] {
      std::error_code ignored;
      fs::remove_all(scratchFolder(), ignored);
    });
    return path;
  }();
  return folder;
}

std::string writeFile(const std::string& name, const uint8_t* data, size_t size) {
  const fs::path path = scratchFolder() / name;
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(data),
                                              static_cast<std::streamsize>(size));
  return path.string();
}

// Small values mostly, but also the ends of the int range.
int optionValue(uint8_t byte) {
  if (byte == 0x7F) return 2147483647;
  if (byte == 0x80) return -2147483647 - 1;
  return static_cast<int8_t>(byte);
}

constexpr const char* kExtensions[] = {".txt", ".htm", ".xml", ".html"};
constexpr size_t kHeaderSize = 7;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < kHeaderSize) return 0;
  const uint8_t flags = data[0];
  const int outSize = ((data[1] << 8) | data[2]) % 64001;
  const int value = optionValue(data[3]);
  const int similarity = optionValue(data[4]);
  const int documentSimilarity = optionValue(data[5]);
  const uint8_t split = data[6];
  const uint8_t* body = data + kHeaderSize;
  const size_t bodySize = size - kHeaderSize;

  // Bit 5: the body's tail (from split/255 of it) is a separate reference document.
  const bool withReference = (flags & 0x20) != 0;
  const size_t documentSize = withReference ? bodySize * split / 255 : bodySize;
  const std::string document =
      writeFile(std::string("document") + kExtensions[(flags >> 3) & 3], body, documentSize);
  std::string reference;
  if (withReference) {
    reference = writeFile(std::string("reference") + kExtensions[(flags >> 6) & 3],
                          body + documentSize, bodySize - documentSize);
  }

  std::unique_ptr<char[]> out(new char[outSize]);
  const int result = tessaly::summarizeDocument(
      scratchFolder().string() + "/", document, "", reference, out.get(), outSize,
      flags & 1, value, similarity, documentSimilarity, (flags >> 1) & 1, (flags >> 2) & 1);
  if (result != 0 && result != -1) std::abort();
  if (outSize > 0 && std::memchr(out.get(), '\0', outSize) == nullptr) std::abort();
  return 0;
}
