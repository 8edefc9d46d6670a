// SPDX-License-Identifier: GPL-3.0-or-later
// Benchmark program for index building and the similarity search. The script
// bench/index.sh runs its commands beside their baselines and prints the ratios.
//   corpus SAMPLES OUT DOCS MEGABYTES  generate DOCS text files (MEGABYTES in all, a
//                                      fraction allowed) from the sample texts, 1000
//                                      per sub-folder
//   build PROGRAM BASE CORPUS [JOBS]   buildIndex once per sub-folder, on JOBS threads
//                                      (default: one per core)
//   atomic PROGRAM BASE CORPUS         the same into staging files, then moved into place
//                                      as the finder's rebuild does (commit: the
//                                      sync and move alone)
//   rebuild PROGRAM BASE CORPUS [full] a rebuild step by step, per sub-folder: staging files,
//                                      the records of unchanged documents taken over
//                                      from the index at BASE (all read anew with
//                                      "full"), the stamp, the commit
//   change CORPUS                      changes 1 % of the documents (in folders at any
//                                      depth): of every 100th,
//                                      three in five modified (one keeping its size),
//                                      one deleted, one given a new neighbour
//   pairs CORPUS                       baseline: read every file and count byte pairs
//   search PROGRAM BASE REFERENCE OUT N  the finder's search sequence N times
//   read BASE                          baseline: read ".idx" and ".vec" once
//   documents SAMPLES OUT DOCS         generate DOCS documents of realistic size: 12 to
//                                      30 paragraphs of sample sentences each (several
//                                      KB), 1000 per sub-folder
//   invert BASE                        write the inverted slot file of the index at BASE
//   find PROGRAM BASE REFERENCE walk|inverted  one search as `tessaly find` makes it,
//                                      without the catalogue: check or load, rank, write
//                                      the result file (vote >= 60); run once per query
//   phases PROGRAM BASE REFERENCE...   CPU milliseconds of each step of both searches,
//                                      the mean over the references (one thread)
//   compare PROGRAM BASE REFERENCE...  both searches for every reference, their result
//                                      files compared for every threshold 0..100;
//                                      exit 1 when one differs
//   tree SAMPLES OUT DOCS FOLDERS KB   generate a tree like a Documents folder: DOCS text
//                                      files of about KB kB each (a few much larger)
//                                      in FOLDERS nested folders, a handful per folder
//   treebuild PROGRAM BASE CORPUS JOBS tree|folders [full]
//                                      a rebuild of the whole tree at BASE (staging
//                                      files, reuse of unchanged records unless
//                                      "full", stamp, commit) on JOBS threads (0: one
//                                      per core): "tree" hands the walk's documents to
//                                      one Index::build, "folders" makes one buildIndex
//                                      call per folder, as builds did before
// Every timed command prints "seconds=<s>" and what it processed; "build" also prints
// the peak resident memory of the process.
#include <algorithm>
#include <array>
#include <chrono>
#include <ctime>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/bigram.h"
#include "engine/profile.h"
#include "engine/scoring.h"
#include "retrieval/buildindex.h"
#include "retrieval/indexcheck.h"
#include "retrieval/index.h"
#include "retrieval/indexcommit.h"
#include "retrieval/indexreuse.h"
#include "retrieval/invertedslots.h"
#include "retrieval/resultfile.h"
#include "retrieval/search.h"
#include "retrieval/searchwalk.h"
#include "textextract/textextract.h"

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Peak resident set of this process in kB, from the kernel's status file.
long peakResidentKb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  }
  return -1;
}

// Sentences of every sample text (split after ". ", "! ", "? " and at line ends).
std::vector<std::string> sampleSentences(const fs::path& samples) {
  std::vector<std::string> sentences;
  for (const auto& entry : fs::recursive_directory_iterator(samples)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".txt") continue;
    const std::string text = readFile(entry.path());
    std::string current;
    for (std::size_t i = 0; i < text.size(); ++i) {
      const char c = text[i];
      if (c == '\n' || c == '\r') {
        if (!current.empty()) sentences.push_back(current);
        current.clear();
        continue;
      }
      current.push_back(c);
      if ((c == '.' || c == '!' || c == '?') && i + 1 < text.size() && text[i + 1] == ' ') {
        sentences.push_back(current);
        current.clear();
        ++i;
      }
    }
    if (!current.empty()) sentences.push_back(current);
  }
  if (sentences.empty()) std::cerr << "no sample sentences under " << samples << "\n";
  return sentences;
}

// The folder f<d / 1000> of document d below `out`, made for its first document: the
// generated corpora hold 1000 documents a folder.
fs::path numberedFolder(const fs::path& out, long d) {
  // Appended, not "f" + to_string(): g++ 12 warns falsely (-Wrestrict) on that form.
  std::string name = "f";
  name += std::to_string(d / 1000);
  const fs::path folder = out / name;
  if (d % 1000 == 0) fs::create_directories(folder);
  return folder;
}

int corpus(const fs::path& samples, const fs::path& out, long documents, double megabytes) {
  const std::vector<std::string> sentences = sampleSentences(samples);
  if (sentences.empty()) return 1;
  const std::size_t documentSize = static_cast<std::size_t>(megabytes * 1e6 / documents);
  std::mt19937 random(12345);
  std::uniform_int_distribution<std::size_t> pick(0, sentences.size() - 1);
  long long total = 0;
  for (long d = 0; d < documents; ++d) {
    const fs::path folder = numberedFolder(out, d);
    std::string text;
    // A document is a run of sentences from one neighbourhood of the pool, so it keeps
    // one language and topic, with a few strangers mixed in.
    std::size_t at = pick(random);
    while (text.size() < documentSize) {
      at = (random() % 8 == 0) ? pick(random) : (at + 1) % sentences.size();
      text += sentences[at];
      text += (random() % 5 == 0) ? "\n\n" : " ";
    }
    std::ofstream(folder / ("doc" + std::to_string(d) + ".txt"), std::ios::binary) << text;
    total += static_cast<long long>(text.size());
  }
  std::cout << "documents=" << documents << " bytes=" << total << "\n";
  return 0;
}

std::vector<fs::path> sortedEntries(const fs::path& folder, bool folders) {
  std::vector<fs::path> entries;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (folders ? entry.is_directory() : entry.is_regular_file()) entries.push_back(entry.path());
  }
  std::sort(entries.begin(), entries.end());
  return entries;
}

// `root` and every folder below it, depth first: a folder, then each of its subfolders'
// trees in name order.
std::vector<fs::path> walkFolders(const fs::path& root) {
  std::vector<fs::path> folders;
  std::vector<fs::path> pending = {root};
  while (!pending.empty()) {
    folders.push_back(pending.back());
    pending.pop_back();
    const std::vector<fs::path> subfolders = sortedEntries(folders.back(), true);
    pending.insert(pending.end(), subfolders.rbegin(), subfolders.rend());
  }
  return folders;
}

// The document list of one corpus folder as the finder writes it: every document gets
// its own converter output path in the scratch folder. One path for all would make the
// build extract one document at a time, since two extractions must never share one.
tessaly::DocumentList folderList(const fs::path& folder, const fs::path& scratchFolder,
                                 long long* bytes) {
  tessaly::DocumentList list;
  for (const fs::path& file : sortedEntries(folder, false)) {
    const fs::path scratch = scratchFolder / (file.filename().string() + ".html");
    list.push_back({"", "", file.string(), scratch.string()});
    if (bytes != nullptr) *bytes += static_cast<long long>(fs::file_size(file));
  }
  return list;
}

// Hands the document list of each corpus folder, in order, to buildFolder (which
// returns false to stop); the converter output paths lie in base + ".scratch". False
// when a folder's build failed.
template <typename BuildFolder>
bool forEachFolderList(const fs::path& corpusDir, const std::string& base, long long* bytes,
                       BuildFolder buildFolder) {
  const fs::path scratch = base + ".scratch";
  fs::create_directories(scratch);
  for (const fs::path& folder : sortedEntries(corpusDir, true)) {
    if (!buildFolder(folderList(folder, scratch, bytes))) return false;
  }
  return true;
}

int build(const std::string& programFolder, const std::string& base, const fs::path& corpusDir,
          unsigned jobs) {
  const auto start = Clock::now();
  long documents = 0;
  long records = 0;
  long long bytes = 0;
  const bool built = forEachFolderList(corpusDir, base, &bytes, [&](const auto& list) {
    tessaly::BuildIndexReport report;
    tessaly::buildIndex(programFolder, base, list, report, nullptr, jobs);
    documents += static_cast<long>(list.size());
    records += report.recordsWritten;
    return report.filesOpened && !report.writeFailed;
  });
  if (!built) {
    std::cerr << "cannot write the index at " << base << "\n";
    return 1;
  }
  std::cout << "seconds=" << secondsSince(start) << " documents=" << documents
            << " records=" << records << " bytes=" << bytes << " peak_kb=" << peakResidentKb()
            << "\n";
  return 0;
}

int atomicBuild(const std::string& programFolder, const std::string& base,
                const fs::path& corpusDir) {
  const auto start = Clock::now();
  tessaly::platform::FileWriter& writer = tessaly::platform::defaultFileWriter();
  if (!tessaly::startStagedIndex(writer, base).ok()) {
    std::cerr << "cannot create the staging files at " << base << "\n";
    return 1;
  }
  long records = 0;
  const bool built = forEachFolderList(corpusDir, base, nullptr, [&](const auto& list) {
    tessaly::BuildIndexReport report;
    tessaly::buildIndex(programFolder, tessaly::stagingBase(base), list, report);
    records += report.recordsWritten;
    return report.failure.ok();
  });
  if (!built) {
    std::cerr << "cannot write the index at " << base << "\n";
    return 1;
  }
  const auto commitStart = Clock::now();
  if (!tessaly::commitStagedIndex(writer, base).ok()) {
    std::cerr << "cannot move the index into place at " << base << "\n";
    return 1;
  }
  std::cout << "seconds=" << secondsSince(start) << " commit=" << secondsSince(commitStart)
            << " records=" << records << "\n";
  return 0;
}

int rebuild(const std::string& programFolder, const std::string& base, const fs::path& corpusDir,
            bool full) {
  const auto start = Clock::now();
  tessaly::platform::FileWriter& writer = tessaly::platform::defaultFileWriter();
  if (!tessaly::startStagedIndex(writer, base).ok()) {
    std::cerr << "cannot create the staging files at " << base << "\n";
    return 1;
  }
  long records = 0;
  long reused = 0;
  tessaly::IndexReuse reuse(writer, base, tessaly::stagingBase(base), programFolder, !full);
  const bool built = forEachFolderList(corpusDir, base, nullptr, [&](const auto& list) {
    tessaly::BuildIndexReport report;
    tessaly::buildIndex(programFolder, tessaly::stagingBase(base), list, report, nullptr, 0,
                        &reuse);
    records += report.recordsWritten;
    reused += report.recordsReused;
    return report.failure.ok();
  });
  if (!built) {
    std::cerr << "cannot write the index at " << base << "\n";
    return 1;
  }
  if (!reuse.writeStamp().ok() || !tessaly::commitStagedIndex(writer, base).ok()) {
    std::cerr << "cannot stamp or move the index into place at " << base << "\n";
    return 1;
  }
  std::cout << "seconds=" << secondsSince(start) << " records=" << records
            << " reused=" << reused << "\n";
  return 0;
}

int change(const fs::path& corpusDir) {
  long modified = 0;
  long deleted = 0;
  long added = 0;
  long seen = 0;
  // The corpus's own files first, then every folder's, in a tree as in flat folders.
  for (const fs::path& folder : walkFolders(corpusDir)) {
    for (const fs::path& file : sortedEntries(folder, false)) {
      // Documents only: the index files of a DB built in the tree stay as they are.
      if (file.extension() != ".txt") continue;
      if (seen++ % 100 != 0) continue;
      std::string text = readFile(file);
      switch ((seen / 100) % 5) {
        case 0:  // the same length, other letters
          for (std::size_t i = 0; i < text.size(); i += 7) {
            if (text[i] >= 'a' && text[i] < 'z') ++text[i];
          }
          std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
          ++modified;
          break;
        case 1:
        case 2:
          std::ofstream(file, std::ios::binary | std::ios::app)
              << " Ein Satz kam hinzu, der vorher nicht da war.";
          ++modified;
          break;
        case 3:
          fs::remove(file);
          ++deleted;
          break;
        default:
          std::ofstream(file.string() + ".new.txt", std::ios::binary)
              << "Ein neues Dokument. " << text.substr(text.size() / 2);
          ++added;
      }
    }
  }
  std::cout << "modified=" << modified << " deleted=" << deleted << " added=" << added << "\n";
  return 0;
}

int pairs(const fs::path& corpusDir) {
  const auto start = Clock::now();
  std::vector<uint32_t> counts(65536, 0);
  long long bytes = 0;
  std::vector<char> buffer(1 << 16);
  for (const auto& entry : fs::recursive_directory_iterator(corpusDir)) {
    if (!entry.is_regular_file()) continue;
    std::FILE* file = std::fopen(entry.path().string().c_str(), "rb");
    if (file == nullptr) continue;
    unsigned char previous = ' ';
    std::size_t got = 0;
    while ((got = std::fread(buffer.data(), 1, buffer.size(), file)) > 0) {
      for (std::size_t i = 0; i < got; ++i) {
        const auto c = static_cast<unsigned char>(buffer[i]);
        ++counts[previous * 256u + c];
        previous = c;
      }
      bytes += static_cast<long long>(got);
    }
    std::fclose(file);
  }
  uint64_t check = 0;
  for (uint32_t c : counts) check += c;
  std::cout << "seconds=" << secondsSince(start) << " bytes=" << bytes << " pairs=" << check
            << "\n";
  return 0;
}

int search(const std::string& programFolder, const std::string& base, const std::string& reference,
           const std::string& out, int iterations) {
  tessaly::setSearchProgramFolder(programFolder);
  const auto start = Clock::now();
  for (int i = 0; i < iterations; ++i) {
    tessaly::initContexts();
    tessaly::openContext(1, base);
    tessaly::setContextIndex(1, base);
    tessaly::loadSlotLists(1, base);
    if (tessaly::findSimilar(1, 2, reference, out, out + ".convert.html", 0) != 1) {
      std::cerr << "search failed\n";
      return 1;
    }
    tessaly::releaseContexts(1);
  }
  const std::string result = readFile(out);
  long hits = 0;
  for (std::size_t at = result.find("<document>"); at != std::string::npos;
       at = result.find("<document>", at + 1)) {
    ++hits;
  }
  std::cout << "seconds=" << secondsSince(start) / iterations << " hits=" << hits << "\n";
  return 0;
}

int readBaseline(const std::string& base, int iterations) {
  const auto start = Clock::now();
  long long bytes = 0;
  for (int i = 0; i < iterations; ++i) {
    for (const char* extension : {".idx", ".vec"}) {
      std::FILE* file = std::fopen((base + extension).c_str(), "rb");
      if (file == nullptr) return 1;
      // Sized up front and read in place: the baseline is the plain cost of the bytes.
      std::error_code ignored;
      std::vector<char> whole(static_cast<std::size_t>(fs::file_size(base + extension, ignored)));
      std::size_t length = 0;
      std::size_t got = 0;
      while (length < whole.size() &&
             (got = std::fread(whole.data() + length, 1, whole.size() - length, file)) > 0) {
        length += got;
      }
      whole.resize(length);
      bytes += static_cast<long long>(whole.size());
      std::fclose(file);
    }
  }
  std::cout << "seconds=" << secondsSince(start) / iterations << " bytes=" << bytes / iterations
            << "\n";
  return 0;
}


// Documents as people keep them: 12 to 30 paragraphs of 2 to 5 sentences, each
// paragraph from one neighbourhood of the sentence pool (one language and topic) with
// a stranger now and then. Names as `corpus` gives them: f<d / 1000>/doc<d>.txt.
int documents(const fs::path& samples, const fs::path& out, long count) {
  const std::vector<std::string> sentences = sampleSentences(samples);
  if (sentences.empty()) return 1;
  std::mt19937 random(4242);
  std::uniform_int_distribution<std::size_t> pick(0, sentences.size() - 1);
  long long total = 0;
  for (long d = 0; d < count; ++d) {
    const fs::path folder = numberedFolder(out, d);
    std::string text;
    std::size_t at = pick(random);
    const int paragraphs = 12 + static_cast<int>(random() % 19);
    for (int p = 0; p < paragraphs; ++p) {
      const int length = 2 + static_cast<int>(random() % 4);
      for (int i = 0; i < length; ++i) {
        at = (random() % 10 == 0) ? pick(random) : (at + 1) % sentences.size();
        text += sentences[at];
        text += ' ';
      }
      text += "\n\n";
    }
    std::ofstream(folder / ("doc" + std::to_string(d) + ".txt"), std::ios::binary) << text;
    total += static_cast<long long>(text.size());
  }
  std::cout << "documents=" << count << " bytes=" << total << "\n";
  return 0;
}

int invert(const std::string& base) {
  const auto start = Clock::now();
  const tessaly::Status status =
      tessaly::writeInvertedSlots(tessaly::platform::defaultFileWriter(), base);
  if (!status.ok()) {
    std::cerr << status.message() << "\n";
    return 1;
  }
  std::cout << "seconds=" << secondsSince(start)
            << " inverted=" << fs::file_size(base + tessaly::kInvertedSlotsExtension)
            << " index=" << fs::file_size(base + ".idx") + fs::file_size(base + ".vec")
            << "\n";
  return 0;
}

// A tree like a user's Documents folder: folders nested up to five deep, most holding
// a handful of documents, some none and a few dozens; documents of a few kB, now and
// then one ten times as long. The same tree for the same arguments.
int tree(const fs::path& samples, const fs::path& out, long documents, long folders,
         double kilobytes) {
  const std::vector<std::string> sentences = sampleSentences(samples);
  if (sentences.empty()) return 1;
  if (folders < 1) {
    std::cerr << "a tree needs at least one folder\n";
    return 1;
  }
  std::mt19937 random(302);
  std::vector<fs::path> paths = {out};
  std::vector<int> depths = {0};
  while (static_cast<long>(paths.size()) < folders) {
    // A parent at random among those less than five deep: early folders gather many
    // subfolders, as the top of a real tree does.
    std::size_t parent = random() % paths.size();
    while (depths[parent] >= 5) parent = random() % paths.size();
    std::string name = "folder";
    name += std::to_string(paths.size());
    paths.push_back(paths[parent] / name);
    depths.push_back(depths[parent] + 1);
  }
  for (const fs::path& folder : paths) fs::create_directories(folder);
  // Folder weights spread over two orders of magnitude, so counts run from none to dozens.
  std::lognormal_distribution<double> spread(0.0, 1.2);
  std::vector<double> weights;
  for (std::size_t i = 0; i < paths.size(); ++i) weights.push_back(spread(random));
  std::discrete_distribution<std::size_t> pickFolder(weights.begin(), weights.end());
  std::uniform_int_distribution<std::size_t> pick(0, sentences.size() - 1);
  std::lognormal_distribution<double> size(0.0, 0.6);
  long long total = 0;
  for (long d = 0; d < documents; ++d) {
    double factor = size(random);
    if (random() % 50 == 0) factor *= 10;
    const auto bytes = static_cast<std::size_t>(kilobytes * 1000 * factor) + 200;
    std::string text;
    std::size_t at = pick(random);
    while (text.size() < bytes) {
      at = (random() % 8 == 0) ? pick(random) : (at + 1) % sentences.size();
      text += sentences[at];
      text += (random() % 5 == 0) ? "\n\n" : " ";
    }
    const fs::path folder = paths[pickFolder(random)];
    std::ofstream(folder / ("doc" + std::to_string(d) + ".txt"), std::ios::binary) << text;
    total += static_cast<long long>(text.size());
  }
  std::cout << "documents=" << documents << " folders=" << paths.size() << " bytes=" << total
            << "\n";
  return 0;
}

// The query as the search makes it: the document's vector reduced by the search profile.
struct BenchQuery {
  std::unique_ptr<tessaly::DocumentRecord> record;
  tessaly::QueryProfile profile;
};

BenchQuery makeQuery(const std::string& programFolder, const std::string& reference,
                     const std::string& scratch) {
  static const tessaly::LanguageProfile searchProfile = [&] {
    tessaly::LanguageProfile profile;
    if (tessaly::readProfileFile(tessaly::profileFilePath(programFolder), profile) == 0) {
      profile = tessaly::builtinPrimaryProfile();
    }
    return profile;
  }();
  BenchQuery query{std::make_unique<tessaly::DocumentRecord>(reference), {}};
  tessaly::DocumentRecord& record = *query.record;
  if (tessaly::textExtract(record, programFolder, scratch, tessaly::ExtensionTable::Finder) != 0) {
    tessaly::countBigrams(record);
    tessaly::normalizeVectors(record);
    tessaly::subtractProfile(record, searchProfile);
    tessaly::vectorOverlapScore(record, record);
  }
  record.releaseSentences();
  query.profile = {&record.vector, record.weightSum, tessaly::countPositive(record.vector)};
  return query;
}

// The candidates of the walk, with the check and the ".idx" read a search makes first.
bool walkCandidates(const std::string& base, const tessaly::QueryProfile& query,
                    tessaly::Candidates& candidates) {
  tessaly::SlotLists lists;
  if (auto problem = tessaly::checkIndexFiles(base, &lists)) {
    std::cerr << *problem << "\n";
    return false;
  }
  std::FILE* vec = std::fopen((base + ".vec").c_str(), "rb");
  tessaly::collectCandidates(lists, vec, query, candidates);
  if (vec != nullptr) std::fclose(vec);
  return true;
}

// The candidates from the inverted slot file, loaded and checked first, on every core.
bool invertedCandidates(const std::string& base, const tessaly::QueryProfile& query,
                        tessaly::Candidates& candidates) {
  tessaly::Status why;
  const std::optional<tessaly::InvertedSlots> inverted = tessaly::InvertedSlots::load(base, &why);
  if (inverted) why = inverted->collectCandidates(query, 0, candidates);
  if (!why.ok()) std::cerr << why.message() << "\n";
  return why.ok();
}

// The result file bytes of the ranked candidates for one threshold.
std::string resultBytes(const std::string& base, tessaly::Candidates& candidates,
                        const tessaly::QueryProfile& query, int minVote, const std::string& out) {
  tessaly::Ranking ranking;
  tessaly::rankCandidates(candidates, query, ranking);
  std::vector<tessaly::ResultHit> hits;
  hits.reserve(ranking.size());
  for (const auto& [score, hit] : ranking) hits.push_back({hit->recordOffset, score});
  std::FILE* file = std::fopen(out.c_str(), "wb");
  if (file == nullptr) return std::string();
  tessaly::writeResultFile(file, base, &hits, minVote);
  std::fclose(file);
  return readFile(out);
}

int find(const std::string& programFolder, const std::string& base, const std::string& reference,
         const std::string& mode) {
  const std::string out = base + ".RankOutput.xml";
  const BenchQuery query = makeQuery(programFolder, reference, out + ".convert.html");
  tessaly::Candidates candidates;
  const bool found = mode == "walk" ? walkCandidates(base, query.profile, candidates)
                                    : invertedCandidates(base, query.profile, candidates);
  if (!found) return 1;
  const std::string result = resultBytes(base, candidates, query.profile, 60, out);
  // One line per hit, as `tessaly find` prints them, so the script counts hits alike.
  for (std::size_t at = result.find("<document>"); at != std::string::npos;
       at = result.find("<document>", at + 1)) {
    std::cout << "hit\t\n";
  }
  return 0;
}

int compare(const std::string& programFolder, const std::string& base,
            const std::vector<std::string>& references) {
  const std::string out = base + ".compare.xml";
  long differing = 0;
  long candidates = 0;
  for (const std::string& reference : references) {
    const BenchQuery query = makeQuery(programFolder, reference, out + ".convert.html");
    tessaly::Candidates walk;
    tessaly::Candidates inverted;
    if (!walkCandidates(base, query.profile, walk) ||
        !invertedCandidates(base, query.profile, inverted)) {
      return 1;
    }
    candidates += static_cast<long>(walk.size());
    for (int minVote = 0; minVote <= 100; ++minVote) {
      tessaly::Candidates walkCopy = walk;
      tessaly::Candidates invertedCopy = inverted;
      if (resultBytes(base, walkCopy, query.profile, minVote, out) !=
          resultBytes(base, invertedCopy, query.profile, minVote, out)) {
        std::cerr << "DIFFERENT: " << reference << " at threshold " << minVote << "\n";
        ++differing;
        break;
      }
    }
  }
  const long queries = std::max<long>(1, static_cast<long>(references.size()));
  std::cout << "queries=" << references.size() << " differing=" << differing
            << " candidates=" << candidates / queries << "\n";
  return differing == 0 ? 0 : 1;
}


// Process CPU time in milliseconds (all threads).
double cpuMilliseconds() { return 1000.0 * static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

// Where the CPU time of one search goes, step by step, so a ratio can be read against
// the steps the two searches share (the query's vector, ranking, the result file).
int phases(const std::string& programFolder, const std::string& base,
           const std::vector<std::string>& references) {
  const std::string out = base + ".phases.xml";
  double query = 0, check = 0, walk = 0, load = 0, inverted = 0, rank = 0, result = 0;
  for (const std::string& reference : references) {
    double t = cpuMilliseconds();
    const BenchQuery bench = makeQuery(programFolder, reference, out + ".convert.html");
    query += cpuMilliseconds() - t;
    t = cpuMilliseconds();
    tessaly::SlotLists lists;
    if (tessaly::checkIndexFiles(base, &lists)) return 1;
    check += cpuMilliseconds() - t;
    t = cpuMilliseconds();
    tessaly::Candidates walked;
    std::FILE* vec = std::fopen((base + ".vec").c_str(), "rb");
    tessaly::collectCandidates(lists, vec, bench.profile, walked);
    if (vec != nullptr) std::fclose(vec);
    walk += cpuMilliseconds() - t;
    t = cpuMilliseconds();
    const std::optional<tessaly::InvertedSlots> slots = tessaly::InvertedSlots::load(base);
    if (!slots) return 1;
    load += cpuMilliseconds() - t;
    t = cpuMilliseconds();
    tessaly::Candidates candidates;
    if (!slots->collectCandidates(bench.profile, 1, candidates).ok()) return 1;
    inverted += cpuMilliseconds() - t;
    t = cpuMilliseconds();
    tessaly::Ranking ranking;
    tessaly::rankCandidates(candidates, bench.profile, ranking);
    std::vector<tessaly::ResultHit> hits;
    for (const auto& [score, hit] : ranking) hits.push_back({hit->recordOffset, score});
    rank += cpuMilliseconds() - t;
    t = cpuMilliseconds();
    std::FILE* file = std::fopen(out.c_str(), "wb");
    if (file == nullptr) return 1;
    tessaly::writeResultFile(file, base, &hits, 60);
    std::fclose(file);
    result += cpuMilliseconds() - t;
  }
  const double n = static_cast<double>(references.size());
  std::cout << "query_ms=" << query / n << " check_ms=" << check / n << " walk_ms=" << walk / n
            << " load_ms=" << load / n << " inverted_ms=" << inverted / n
            << " rank_ms=" << rank / n << " result_ms=" << result / n << "\n";
  return 0;
}

// The documents of every folder below `root` (root first, then each subtree in name
// order), one list per folder; converter output goes to scratchFolder.
std::vector<tessaly::DocumentList> walkLists(const fs::path& root, const fs::path& scratchFolder) {
  std::vector<tessaly::DocumentList> lists;
  for (const fs::path& folder : walkFolders(root)) {
    tessaly::DocumentList list = folderList(folder, scratchFolder, nullptr);
    // The documents only: a DB's index folder may lie in the tree (tessaly index).
    std::erase_if(list, [](const tessaly::DocumentListEntry& entry) {
      return fs::path(entry.link).extension() != ".txt";
    });
    lists.push_back(std::move(list));
  }
  return lists;
}

int treeBuild(const std::string& programFolder, const std::string& base, const fs::path& corpusDir,
              unsigned jobs, bool oneList, bool full) {
  const fs::path scratch = base + ".scratch";
  fs::create_directories(scratch);
  const std::vector<tessaly::DocumentList> lists = walkLists(corpusDir, scratch);
  const auto start = Clock::now();
  // The CPU time of all threads beside the wall-clock time: on a shared machine, all
  // cores' wall time close to their CPU time means the cores were not free.
  const std::clock_t cpuStart = std::clock();
  long records = 0;
  long reused = 0;
  bool built = false;
  if (oneList) {
    tessaly::DocumentList all;
    for (const tessaly::DocumentList& list : lists) all.insert(all.end(), list.begin(), list.end());
    tessaly::BuildOptions options;
    options.workers = jobs;
    options.fullBuild = full;
    tessaly::BuildIndexReport report;
    tessaly::Index index(base, tessaly::IndexOptions{programFolder, 0});
    built = index.build(all, options, report).ok();
    records = report.recordsWritten;
    reused = report.recordsReused;
  } else {
    tessaly::platform::FileWriter& writer = tessaly::platform::defaultFileWriter();
    built = tessaly::startStagedIndex(writer, base).ok();
    tessaly::IndexReuse reuse(writer, base, tessaly::stagingBase(base), programFolder, !full);
    for (const tessaly::DocumentList& list : lists) {
      if (!built) break;
      tessaly::BuildIndexReport report;
      tessaly::buildIndex(programFolder, tessaly::stagingBase(base), list, report, nullptr, jobs,
                          &reuse);
      records += report.recordsWritten;
      reused += report.recordsReused;
      built = report.failure.ok();
    }
    built = built && reuse.writeStamp().ok() && tessaly::commitStagedIndex(writer, base).ok();
  }
  if (!built) {
    std::cerr << "cannot build the index at " << base << "\n";
    return 1;
  }
  std::cout << "seconds=" << secondsSince(start)
            << " cpu=" << static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC
            << " records=" << records << " reused=" << reused << " folders=" << lists.size()
            << "\n";
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 5 && args[0] == "corpus") {
    return corpus(args[1], args[2], std::stol(args[3]), std::stod(args[4]));
  }
  if ((args.size() == 4 || args.size() == 5) && args[0] == "build") {
    const unsigned jobs = args.size() == 5 ? static_cast<unsigned>(std::stoul(args[4])) : 0;
    return build(args[1], args[2], args[3], jobs);
  }
  if (args.size() == 4 && args[0] == "atomic") return atomicBuild(args[1], args[2], args[3]);
  if ((args.size() == 4 || (args.size() == 5 && args[4] == "full")) && args[0] == "rebuild") {
    return rebuild(args[1], args[2], args[3], args.size() == 5);
  }
  if (args.size() == 2 && args[0] == "change") return change(args[1]);
  if (args.size() == 2 && args[0] == "pairs") return pairs(args[1]);
  if (args.size() == 6 && args[0] == "search") {
    return search(args[1], args[2], args[3], args[4], std::stoi(args[5]));
  }
  if (args.size() == 3 && args[0] == "read") return readBaseline(args[1], std::stoi(args[2]));
  if (args.size() == 4 && args[0] == "documents") {
    return documents(args[1], args[2], std::stol(args[3]));
  }
  if (args.size() == 2 && args[0] == "invert") return invert(args[1]);
  if (args.size() == 5 && args[0] == "find" && (args[4] == "walk" || args[4] == "inverted")) {
    return find(args[1], args[2], args[3], args[4]);
  }
  if (args.size() >= 4 && args[0] == "phases") {
    return phases(args[1], args[2], std::vector<std::string>(args.begin() + 3, args.end()));
  }
  if (args.size() >= 4 && args[0] == "compare") {
    return compare(args[1], args[2], std::vector<std::string>(args.begin() + 3, args.end()));
  }
  if (args.size() == 6 && args[0] == "tree") {
    return tree(args[1], args[2], std::stol(args[3]), std::stol(args[4]), std::stod(args[5]));
  }
  if ((args.size() == 6 || (args.size() == 7 && args[6] == "full")) && args[0] == "treebuild" &&
      (args[5] == "tree" || args[5] == "folders")) {
    return treeBuild(args[1], args[2], args[3], static_cast<unsigned>(std::stoul(args[4])),
                     args[5] == "tree", args.size() == 7);
  }
  std::cerr << "usage: tessaly-index-bench corpus|build|atomic|rebuild|change|pairs|search|read|"
               "documents|invert|find|phases|compare|tree|treebuild ... (see source)\n";
  return 2;
}
