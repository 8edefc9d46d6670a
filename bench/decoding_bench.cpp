// SPDX-License-Identifier: GPL-3.0-or-later
// Benchmark of the decoding step: every ISO-8859-1 sample document (samples/docs and the
// language samples) is written as ISO-8859-1, UTF-8 and UTF-16, and textExtract reads
// each set in turn, rounds interleaved so that load changes hit all sets alike. Prints
// the best round of each set and the ratios against ISO-8859-1; checks that every copy
// gave the sentences of its original.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "engine/records.h"
#include "textextract/charsetdetect.h"
#include "textextract/latin1.h"
#include "textextract/textextract.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

std::string readWhole(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeWhole(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string asUtf16(const std::string& latin1) {
  std::string out = "\xFF\xFE";
  for (char c : latin1) {
    out += c;
    out += '\0';
  }
  return out;
}

// Sentence bytes of one extraction, as a check that the sets read alike.
std::size_t extract(const std::string& path, const std::string& scratch) {
  tessaly::DocumentRecord doc;
  doc.path = path;
  tessaly::textExtract(doc, "", scratch, tessaly::ExtensionTable::Finder);
  std::size_t bytes = 0;
  for (const tessaly::SentenceRecord* s = doc.firstSentence.get(); s; s = s->next.get()) {
    bytes += s->text.size();
  }
  return bytes;
}

}  // namespace

int main(int argc, char** argv) {
  int copies = 20;   // each sample written this many times, to make the corpus sizable
  int rounds = 7;
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string option = argv[i];
    if (option == "--copies") copies = std::atoi(argv[i + 1]);
    if (option == "--rounds") rounds = std::atoi(argv[i + 1]);
  }
  fs::path work = fs::temp_directory_path() / ("tessaly-decoding-bench-" + std::to_string(std::random_device()()));
  const char* sets[] = {"latin1", "utf8", "utf16"};
  for (const char* set : sets) fs::create_directories(work / set);

  std::vector<std::string> names;
  std::size_t latin1Bytes = 0;
  for (const char* folder : {"samples/docs", "samples/language"}) {
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(TESSALY_SOURCE_DIR) / folder)) {
      if (!entry.is_regular_file()) continue;
      std::string bytes = readWhole(entry.path());
      if (tessaly::detectCharset(bytes, true).charset != tessaly::Charset::Latin1) continue;
      for (int copy = 0; copy < copies; ++copy) {
        std::string name = std::to_string(names.size()) + entry.path().extension().string();
        writeWhole(work / "latin1" / name, bytes);
        writeWhole(work / "utf8" / name, tessaly::latin1ToUtf8(bytes));
        writeWhole(work / "utf16" / name, asUtf16(bytes));
        names.push_back(name);
        latin1Bytes += bytes.size();
      }
    }
  }

  double best[3] = {1e30, 1e30, 1e30};
  std::size_t sentenceBytes[3] = {0, 0, 0};
  const std::string scratch = (work / "scratch.html").string();
  for (int round = 0; round < rounds; ++round) {
    for (int set = 0; set < 3; ++set) {
      std::size_t total = 0;
      auto start = Clock::now();
      for (const std::string& name : names) total += extract((work / sets[set] / name).string(), scratch);
      double seconds = std::chrono::duration<double>(Clock::now() - start).count();
      best[set] = std::min(best[set], seconds);
      sentenceBytes[set] = total;
    }
  }
  fs::remove_all(work);

  std::printf("%zu documents, %.1f MB as ISO-8859-1, best of %d rounds\n", names.size(),
              latin1Bytes / 1e6, rounds);
  for (int set = 0; set < 3; ++set) {
    std::printf("  %-7s %8.3f s  %6.1f MB/s (of ISO-8859-1 text)\n", sets[set], best[set],
                latin1Bytes / 1e6 / best[set]);
  }
  std::printf("RATIO utf8 / latin1 time:  %.3f\n", best[1] / best[0]);
  std::printf("RATIO utf16 / latin1 time: %.3f\n", best[2] / best[0]);
  bool same = sentenceBytes[0] == sentenceBytes[1] && sentenceBytes[0] == sentenceBytes[2];
  std::printf("sentences alike in all three sets: %s\n", same ? "yes" : "NO");
  return same ? 0 : 1;
}
