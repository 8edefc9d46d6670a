// SPDX-License-Identifier: GPL-3.0-or-later
// Benchmark of the text-intake core: plain-text reading, bigram counting, normalization,
// language choice, profile subtraction, sentence scoring and ranking, over documents
// made from the language samples, beside a bare byte-pair count over the same bytes.
// With --memory it reports the peak memory of one document of 1,000 sentences.
#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "bench/peakmemory.h"
#include "engine/bigram.h"
#include "engine/profile.h"
#include "engine/scoring.h"
#include "textextract/readers.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct Options {
  int files = 200;
  double megabytes = 21.0;
  int repetitions = 3;
  bool memory = false;
  std::string keep;  // folder to keep the documents in, instead of a temp folder
};

std::string readWhole(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The paragraphs (text between empty lines) of every sample file, in file order.
std::vector<std::string> sampleParagraphs() {
  std::vector<std::string> paragraphs;
  for (const char* language : {"de", "en"}) {
    const fs::path folder = fs::path(TESSALY_SOURCE_DIR) / "samples" / "language" / language;
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder)) {
      if (entry.path().extension() == ".txt") files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
      const std::string text = readWhole(file);
      std::size_t start = 0;
      while (start < text.size()) {
        std::size_t end = text.find("\n\n", start);
        if (end == std::string::npos) end = text.size();
        if (end > start + 1) paragraphs.push_back(text.substr(start, end - start));
        start = end + 2;
      }
    }
  }
  return paragraphs;
}

// Writes `count` documents of about `bytesEach` bytes, each a seeded random mix of
// sample paragraphs separated by empty lines. Returns their paths.
std::vector<fs::path> writeDocuments(const fs::path& folder, int count, std::size_t bytesEach,
                                     const std::vector<std::string>& paragraphs) {
  std::mt19937 random(20261215);
  std::uniform_int_distribution<std::size_t> pick(0, paragraphs.size() - 1);
  std::vector<fs::path> paths;
  for (int i = 0; i < count; ++i) {
    std::string text;
    while (text.size() < bytesEach) {
      text += paragraphs[pick(random)];
      text += "\n\n";
    }
    const fs::path path = folder / ("doc" + std::to_string(i) + ".txt");
    std::ofstream(path, std::ios::binary).write(text.data(), static_cast<std::streamsize>(text.size()));
    paths.push_back(path);
  }
  return paths;
}

// A document of exactly `sentences` sentences of about 100 bytes, one per paragraph.
fs::path writeSentenceDocument(const fs::path& folder, int sentences,
                               const std::vector<std::string>& paragraphs) {
  std::string text;
  for (int i = 0; i < sentences; ++i) {
    const std::string& source = paragraphs[static_cast<std::size_t>(i) % paragraphs.size()];
    std::string sentence;
    for (char c : source.substr(0, 100)) sentence += (c == '.' || c == '!' || c == '\n') ? ' ' : c;
    text += "Satz " + sentence + "\n\n";
  }
  const fs::path path = folder / "sentences.txt";
  std::ofstream(path, std::ios::binary).write(text.data(), static_cast<std::streamsize>(text.size()));
  return path;
}

struct PipelineResult {
  int64_t sentences = 0;
  int64_t checksum = 0;  // over every score and weight sum: identical code gives identical sums
};

// The work the index build does per document, up to the ranked sentence list.
void runPipeline(const fs::path& path, PipelineResult& result) {
  tessaly::DocumentRecord document(path.string());
  if (tessaly::readPlainSentences(document) != 1) {
    std::fprintf(stderr, "cannot read %s\n", path.c_str());
    std::exit(1);
  }
  tessaly::countBigrams(document);
  tessaly::normalizeVectors(document);
  document.language = tessaly::chooseIndexLanguage(
      document.vector, tessaly::builtinPrimaryProfile(), tessaly::builtinSecondaryProfile());
  tessaly::subtractProfile(document, tessaly::builtinPrimaryProfile());
  if (document.sentenceCount == 0) return;
  tessaly::scoreSentences(document, document);
  tessaly::rankSentences(document);
  tessaly::quarterThreshold(document);
  result.sentences += document.sentenceCount;
  result.checksum += document.weightSum + document.minScore + document.levelScore + document.language;
  int64_t position = 1;
  for (const tessaly::RankedNode& node : document.sortedSentences) {
    result.checksum += position++ * node.sentence->score;
  }
}

// The baseline: read the same bytes and count every adjacent byte pair.
uint64_t countBytePairs(const std::vector<fs::path>& paths) {
  static uint32_t pairs[65536];
  std::fill(std::begin(pairs), std::end(pairs), 0);
  for (const fs::path& path : paths) {
    const std::string text = readWhole(path);
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    for (std::size_t i = 1; i < text.size(); ++i) ++pairs[bytes[i - 1] * 256u + bytes[i]];
  }
  uint64_t total = 0;
  for (uint32_t count : pairs) total += count;
  return total;
}

// Wall time and the process's CPU time of one pass. The CPU time is what the ratio uses:
// the machine may be shared, and waiting for a core is not the code's cost.
struct Timing {
  double wall = 1e30;
  double cpu = 1e30;
};

class Stopwatch {
 public:
  Stopwatch() : wall_(Clock::now()), cpu_(std::clock()) {}
  void keepBest(Timing& best) const {
    best.wall = std::min(best.wall, std::chrono::duration<double>(Clock::now() - wall_).count());
    best.cpu = std::min(best.cpu, static_cast<double>(std::clock() - cpu_) / CLOCKS_PER_SEC);
  }

 private:
  Clock::time_point wall_;
  std::clock_t cpu_;
};

int runThroughput(const Options& options, const std::vector<std::string>& paragraphs,
                  const fs::path& folder) {
  const auto bytesEach =
      static_cast<std::size_t>(options.megabytes * 1e6 / options.files);
  const std::vector<fs::path> paths = writeDocuments(folder, options.files, bytesEach, paragraphs);
  uintmax_t totalBytes = 0;
  for (const fs::path& path : paths) totalBytes += fs::file_size(path);
  const double megabytes = static_cast<double>(totalBytes) / 1e6;
  std::printf("documents: %d files, %.1f MB, from %zu sample paragraphs\n", options.files,
              megabytes, paragraphs.size());

  Timing baseline;
  Timing pipeline;
  uint64_t pairs = 0;
  PipelineResult result;
  // Best of several runs: the best run shows the code, not the neighbours.
  for (int run = 0; run < options.repetitions; ++run) {
    Stopwatch baselineWatch;
    pairs = countBytePairs(paths);
    baselineWatch.keepBest(baseline);
    result = PipelineResult{};
    Stopwatch pipelineWatch;
    for (const fs::path& path : paths) runPipeline(path, result);
    pipelineWatch.keepBest(pipeline);
  }
  const double baselineRate = megabytes / baseline.cpu;
  const double pipelineRate = megabytes / pipeline.cpu;
  std::printf("baseline  byte-pair count       %8.1f MB/s  (cpu %.3f s, wall %.3f s, %llu pairs)\n",
              baselineRate, baseline.cpu, baseline.wall, static_cast<unsigned long long>(pairs));
  std::printf("pipeline  read+vectors+scoring  %8.1f MB/s  (cpu %.3f s, wall %.3f s, %lld sentences)\n",
              pipelineRate, pipeline.cpu, pipeline.wall, static_cast<long long>(result.sentences));
  std::printf("ratio     pipeline / baseline   %8.4f  (baseline %.1fx faster; by wall time %.1fx)\n",
              pipelineRate / baselineRate, baselineRate / pipelineRate, pipeline.wall / baseline.wall);
  std::printf("checksum  %lld\n", static_cast<long long>(result.checksum));
  return 0;
}

int runMemory(const std::vector<std::string>& paragraphs, const fs::path& folder) {
  const fs::path path = writeSentenceDocument(folder, 1000, paragraphs);
  (void)tessaly::builtinPrimaryProfile();
  (void)tessaly::builtinSecondaryProfile();
  const int64_t before = tessaly::bench::peakResidentKilobytes();
  PipelineResult result;
  runPipeline(path, result);
  const int64_t after = tessaly::bench::peakResidentKilobytes();
  std::printf("memory    one document of %lld sentences (%ju bytes)\n",
              static_cast<long long>(result.sentences), fs::file_size(path));
  std::printf("peak RSS  before %lld kB, after %lld kB, growth %lld kB (%.1f kB per sentence)\n",
              static_cast<long long>(before), static_cast<long long>(after),
              static_cast<long long>(after - before),
              result.sentences > 0 ? static_cast<double>(after - before) / result.sentences : 0.0);
  return 0;
}

bool parseOptions(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    const std::string word = argv[i];
    const bool hasValue = i + 1 < argc;
    if (word == "--memory") {
      options.memory = true;
    } else if (word == "--files" && hasValue) {
      options.files = std::max(1, std::atoi(argv[++i]));
    } else if (word == "--megabytes" && hasValue) {
      options.megabytes = std::max(0.1, std::atof(argv[++i]));
    } else if (word == "--repetitions" && hasValue) {
      options.repetitions = std::max(1, std::atoi(argv[++i]));
    } else if (word == "--keep" && hasValue) {
      options.keep = argv[++i];
    } else {
      return false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!parseOptions(argc, argv, options)) {
    std::fprintf(stderr,
                 "usage: tessaly-vectors-bench [--files N] [--megabytes M] [--repetitions R]\n"
                 "                             [--keep DIR] | --memory\n");
    return 2;
  }
  const std::vector<std::string> paragraphs = sampleParagraphs();
  if (paragraphs.empty()) {
    std::fprintf(stderr, "no sample paragraphs under samples/language/\n");
    return 1;
  }
  std::random_device random;
  const fs::path folder =
      options.keep.empty()
          ? fs::temp_directory_path() / ("tessaly-bench-vectors-" + std::to_string(random()))
          : fs::path(options.keep);
  fs::create_directories(folder);
  const int status = options.memory ? runMemory(paragraphs, folder)
                                    : runThroughput(options, paragraphs, folder);
  if (options.keep.empty()) fs::remove_all(folder);
  return status;
}
