// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the inverted slot file: its bytes, the search over it against the walk (the
// same candidates and result file bytes for every threshold and thread count), its
// refusal of missing, stale and damaged files, and an incremental rebuild.
#include "retrieval/invertedslots.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <sstream>
#include <thread>

#include "engine/bigram.h"
#include "engine/profile.h"
#include "engine/scoring.h"
#include "platform/files.h"
#include "platform/testsupport/faultyfilewriter.h"
#include "retrieval/buildindex.h"
#include "retrieval/indexcommit.h"
#include "retrieval/indexfiles.h"
#include "retrieval/indexreuse.h"
#include "retrieval/indexstamp.h"
#include "retrieval/resultfile.h"
#include "retrieval/testsupport/indexsupport.h"
#include "retrieval/testsupport/indexwriter.h"
#include "textextract/textextract.h"

namespace tessaly {
namespace {

namespace fs = std::filesystem;
using testing::IndexScratch;
using testing::le16;
using testing::le32;
using testing::readBytes;

// The low half goes first, so the eight bytes are little-endian as a whole: 70000 gives 70 11 01
// 00, then four zero bytes.
std::string le64(std::uint64_t value) {
  return le32(static_cast<int32_t>(value & 0xFFFFFFFFu)) + le32(static_cast<int32_t>(value >> 32));
}

// Goes from the highest byte down, so the bytes 2C 01 00 00 give 0, 0, 1 and then 1 * 256 + 44 =
// 300. The cast to unsigned char keeps bytes from 0x80 up from counting as negative. The caller
// makes sure that four bytes are there.
uint32_t le32At(const std::string& bytes, std::size_t at) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = v * 256 + static_cast<unsigned char>(bytes[at + i]);
  return v;
}

// The stream is a temporary that closes at the end of the statement, so a caller may set the
// file's time straight afterwards and no late flush moves it again. Binary mode keeps Windows from
// changing line ends.
void writeFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Every field of every candidate, one line each, so a difference shows where it is.
std::string describe(const Candidates& candidates) {
  std::ostringstream out;
  for (const auto& [offset, hit] : candidates) {
    out << offset << ": sum " << hit.documentWeightSum << " count " << hit.documentNonZero
        << " shared " << hit.shared << " overlap " << hit.overlap << "\n";
  }
  return out.str();
}

// The reference answer of these tests: it reads only ".idx" and ".vec", so an error in ".inv"
// cannot slip into both sides of a comparison.
Candidates walkCandidates(const std::string& base, const QueryProfile& query) {
  SlotLists lists;
  loadSlotListsFile(base + ".idx", lists);
  Candidates candidates;
  std::FILE* vec = std::fopen((base + ".vec").c_str(), "rb");
  collectCandidates(lists, vec, query, candidates);
  if (vec != nullptr) std::fclose(vec);
  return candidates;
}

// Starts from an empty map, so the result holds just what this search added. EXPECT is used
// because an ASSERT cannot return from a function that has a value to give back.
Candidates invertedCandidates(const InvertedSlots& inverted, const QueryProfile& query,
                              unsigned threads) {
  Candidates candidates;
  const Status status = inverted.collectCandidates(query, threads, candidates);
  EXPECT_TRUE(status.ok()) << status.message();
  return candidates;
}

// The result file of the ranked candidates for every minVote 0..100, concatenated.
std::string resultFiles(const std::string& base, Candidates candidates, const QueryProfile& query) {
  Ranking ranking;
  // `candidates` came by value, so ranking works on a copy and the caller can still compare its
  // own map afterwards.
  rankCandidates(candidates, query, ranking);
  std::vector<ResultHit> hits;
  for (const auto& [score, hit] : ranking) hits.push_back({hit->recordOffset, score});
  std::string all;
  for (int32_t minVote = 0; minVote <= 100; ++minVote) {
    std::FILE* out = std::tmpfile();
    writeResultFile(out, base, &hits, minVote);
    // A stream that was written must be repositioned before it is read; this also starts the
    // reading at the first byte.
    std::rewind(out);
    char buffer[4096];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, out)) > 0) all.append(buffer, got);
    std::fclose(out);
    // The line marks where one threshold's file ends, so bytes that move from one file to the next
    // still make the strings differ.
    all += "\n--- minVote " + std::to_string(minVote) + "\n";
  }
  return all;
}

// A document as the search reads it: its vector reduced by the primary profile.
struct Query {
  // Kept on the heap because `profile` holds a pointer to this record's vector. A Query may then
  // be moved, as into a growing vector, without the pointer going stale.
  std::unique_ptr<DocumentRecord> record;
  QueryProfile profile;
};

Query queryOf(const std::string& path, const IndexScratch& scratch) {
  Query query{std::make_unique<DocumentRecord>(path), {}};
  DocumentRecord& record = *query.record;
  EXPECT_NE(
      textExtract(record, scratch.folder(), scratch.file("query.html"), ExtensionTable::Finder), 0)
      << path;
  // These steps change the record in place, each working on what the one before left, so their
  // order counts. The profile is filled last, because countPositive and weightSum must describe
  // the reduced vector.
  countBigrams(record);
  normalizeVectors(record);
  subtractProfile(record, builtinPrimaryProfile());
  vectorOverlapScore(record, record);
  record.releaseSentences();
  query.profile = QueryProfile{&record.vector, record.weightSum, countPositive(record.vector)};
  return query;
}

// The documents of `root` grouped by folder, folders and names in name order, as the
// finder hands them to buildIndex.
std::vector<DocumentList> folderLists(const fs::path& root, const IndexScratch& scratch) {
  // The map puts the folders in order and the sort below does so for the names. The directory
  // iterator promises no order, and the order of the lists decides the order of the records.
  std::map<std::string, std::vector<std::string>> byFolder;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (entry.is_regular_file())
      byFolder[entry.path().parent_path().string()].push_back(entry.path().string());
  }
  std::vector<DocumentList> lists;
  for (auto& [folder, files] : byFolder) {
    std::sort(files.begin(), files.end());
    DocumentList list;
    for (const std::string& file : files)
      list.push_back({"", "", file, scratch.file("convert.html")});
    lists.push_back(list);
  }
  return lists;
}

// The index of samples/docs, built once for the suite, and every sample as a query.
class SampleIndexTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    scratch_ = new IndexScratch;
    base_ = scratch_->file("samples");
    // Each folder's list goes into the same index in a call of its own. The paths are gathered
    // along the way, so their number can be checked against documentCount().
    for (const DocumentList& list : folderLists(TESSALY_SOURCE_DIR "/samples/docs", *scratch_)) {
      BuildIndexReport report;
      buildIndex(scratch_->folder(), base_, list, report);
      ASSERT_TRUE(report.failure.ok());
      for (const DocumentListEntry& entry : list) samplePaths_.push_back(entry.link);
    }
  }
  static void TearDownTestSuite() {
    delete scratch_;
    scratch_ = nullptr;
    // The statics are shared with DamagedFileTest, which derives from this class and so runs
    // SetUpTestSuite again for its own suite. Paths left here would then be listed twice.
    samplePaths_.clear();
  }

  static IndexScratch* scratch_;
  static std::string base_;
  static std::vector<std::string> samplePaths_;
};

IndexScratch* SampleIndexTest::scratch_ = nullptr;
std::string SampleIndexTest::base_;
std::vector<std::string> SampleIndexTest::samplePaths_;

TEST_F(SampleIndexTest, InvertedSearchGivesTheWalksCandidatesAndResultFilesForEveryThreshold) {
  // Segments of one document, of a few, and of all: the split must not matter.
  for (const uint32_t segmentDocuments : {1u, 5u, kDefaultSegmentDocuments}) {
    SCOPED_TRACE("segment documents " + std::to_string(segmentDocuments));
    const Status written =
        writeInvertedSlots(platform::defaultFileWriter(), base_, segmentDocuments);
    ASSERT_TRUE(written.ok()) << written.message();
    Status why;
    // Loaded anew for each segment size, because the call above has just replaced the ".inv" file
    // that an earlier object would read from.
    const std::optional<InvertedSlots> inverted = InvertedSlots::load(base_, &why);
    ASSERT_TRUE(inverted.has_value()) << why.message();
    ASSERT_EQ(inverted->documentCount(), samplePaths_.size());

    std::size_t candidatesSeen = 0;
    std::size_t queriesWithSeveral = 0;
    for (const std::string& path : samplePaths_) {
      SCOPED_TRACE(path);
      const Query query = queryOf(path, *scratch_);
      // The walk has no thread count and no segments, so one run per query serves as the yardstick
      // for each thread count below.
      const Candidates walk = walkCandidates(base_, query.profile);
      const std::string walkFiles = resultFiles(base_, walk, query.profile);
      for (const unsigned threads : {1u, 4u}) {
        const Candidates fromInverted = invertedCandidates(*inverted, query.profile, threads);
        EXPECT_EQ(describe(fromInverted), describe(walk)) << "threads " << threads;
        // Compared as a bool, so a failure does not print two strings of 101 result files each.
        EXPECT_TRUE(resultFiles(base_, fromInverted, query.profile) == walkFiles)
            << "threads " << threads;
      }
      candidatesSeen += walk.size();
      queriesWithSeveral += walk.size() > 1 ? 1 : 0;
    }
    // The comparison means something only when the walk finds documents.
    EXPECT_GT(queriesWithSeveral, samplePaths_.size() / 2);
    // On average more than two candidates per query; with the check above, two empty results that
    // agree cannot carry the test.
    EXPECT_GT(candidatesSeen, 2 * samplePaths_.size());
  }
}

TEST_F(SampleIndexTest, SeveralThreadsSearchOneLoadedFileAtOnce) {
  ASSERT_TRUE(writeInvertedSlots(platform::defaultFileWriter(), base_, 3).ok());
  const std::optional<InvertedSlots> inverted = InvertedSlots::load(base_);
  ASSERT_TRUE(inverted.has_value());
  std::vector<Query> queries;
  std::vector<std::string> expected;
  for (const std::string& path : samplePaths_) {
    // The profile of each query points into a record on the heap, so the pointers taken here stay
    // good while `queries` grows.
    queries.push_back(queryOf(path, *scratch_));
    expected.push_back(describe(walkCandidates(base_, queries.back().profile)));
  }
  // Sized before the threads start: each one appends only to its own element and the outer vector
  // never moves, so no lock is needed.
  std::vector<std::vector<std::string>> seen(4);
  std::vector<std::thread> searchers;
  for (std::size_t t = 0; t < seen.size(); ++t) {
    // `t` is captured by value because the loop goes on changing it while the threads run.
    searchers.emplace_back([&, t] {
      for (const Query& query : queries) {
        Candidates candidates;
        // A failed search ends this thread early. Its list is then shorter than `expected`, and
        // the comparison after the joins reports it.
        if (!inverted->collectCandidates(query.profile, 2, candidates).ok()) return;
        seen[t].push_back(describe(candidates));
      }
    });
  }
  for (std::thread& searcher : searchers) searcher.join();
  for (const std::vector<std::string>& one : seen) EXPECT_EQ(one, expected);
}

// A hand-made index of random documents: weights up to the int32 limit (weight sums
// and overlaps saturate), queries with negative and zero weights.
TEST(InvertedSlots, RandomIndexesGiveTheWalksCandidates) {
  IndexScratch scratch;
  const std::string base = scratch.file("random");
  // The fixed seed makes each run of one build use the same index and queries, so a failure can be
  // repeated.
  std::mt19937 random(2024);
  {
    // The braces end the life of `files` before the index is read back.
    testing::OpenIndexFiles files(base);
    for (int d = 0; d < 300; ++d) {
      auto record = testing::recordWithSummary("/docs/" + std::to_string(d) + ".txt", "Satz.");
      // From 0 to 399 draws. Zero leaves a document without any weight, and a slot drawn twice
      // keeps only its last weight.
      const int slots = static_cast<int>(random() % 400);
      for (int i = 0; i < slots; ++i) {
        // Three draws in four fall in the first 300 slots, which gives long posting lists there;
        // the fourth may fall anywhere and leaves the other slots rare.
        const uint32_t slot = random() % (random() % 4 == 0 ? kBigramSlots : 300);
        // One weight in ten lies between 2147483643 and 2147483647, so two of them in one document
        // already exceed what an int32 sum can hold. The others run from 0 to 4999.
        record->vector[slot] = random() % 10 == 0 ? 0x7FFFFFFF - static_cast<int32_t>(random() % 5)
                                                  : static_cast<int32_t>(random() % 5000);
      }
      ASSERT_EQ(writeIndexRecord(files.record, files.inh, files.idx, files.wdx, files.vec, *record),
                1);
    }
  }
  std::vector<BigramVector> queries(40, BigramVector{});
  for (std::size_t q = 0; q < queries.size(); ++q) {
    // The first 20 queries draw 1 to 60 slots, the other 20 up to 3000, so both sparse and dense
    // queries are tried.
    const int slots = 1 + static_cast<int>(random() % (q < 20 ? 60 : 3000));
    for (int i = 0; i < slots; ++i) {
      // Half in the common slots, half anywhere (rare slots, long steps).
      queries[q][random() % (i % 2 == 0 ? 300 : kBigramSlots)] =
          static_cast<int32_t>(random() % 9000) - 3000;
    }
  }
  // Segments of 64 and of all 300: rare slots then step over 255 documents at once.
  std::size_t candidatesSeen = 0;
  // 300 documents in segments of 64 make five segments, the last with 44 documents; a size of 1000
  // puts all of them in one.
  for (const uint32_t segmentDocuments : {64u, 1000u}) {
    ASSERT_TRUE(writeInvertedSlots(platform::defaultFileWriter(), base, segmentDocuments).ok());
    const std::optional<InvertedSlots> inverted = InvertedSlots::load(base);
    ASSERT_TRUE(inverted.has_value());
    for (std::size_t q = 0; q < queries.size(); ++q) {
      // The weight sum is a fixed number and not the sum of the vector. Both searches get the same
      // profile, so their fields can still be compared.
      const QueryProfile query{&queries[q], 1000000, countPositive(queries[q])};
      const Candidates walk = walkCandidates(base, query);
      candidatesSeen += walk.size();
      // Three threads cannot share five segments evenly, and with a single segment there are more
      // threads than segments.
      for (const unsigned threads : {1u, 3u}) {
        EXPECT_EQ(describe(invertedCandidates(*inverted, query, threads)), describe(walk))
            << "query " << q << ", threads " << threads << ", segments of " << segmentDocuments;
      }
    }
  }
  // Keeps the test from passing on empty results alone.
  EXPECT_GT(candidatesSeen, 100u);
}

// Three documents in two segments, written by hand: every byte of the file.
TEST(InvertedSlots, FileBytesAreTheLayout) {
  IndexScratch scratch;
  const std::string base = scratch.file("tiny");
  {
    testing::OpenIndexFiles files(base);
    auto a = testing::recordWithSummary("/a.txt", "A.");
    a->vector[5] = 100;
    a->vector[7] = 300;
    auto b = testing::recordWithSummary("/b.txt", "B.");  // no weight: no slot
    auto c = testing::recordWithSummary("/c.txt", "C.");
    c->vector[5] = 200;
    c->vector[3248] = 70000;
    for (auto* record : {a.get(), b.get(), c.get()}) {
      ASSERT_EQ(writeIndexRecord(files.record, files.inh, files.idx, files.wdx, files.vec, *record),
                1);
    }
  }
  // Fixed times, as a file system keeps them.
  const auto time = fs::file_time_type::clock::now() - std::chrono::hours(5);
  fs::last_write_time(base + ".idx", time);
  // One second apart, so a writer that swapped the two times would not give the expected bytes.
  fs::last_write_time(base + ".vec", time + std::chrono::seconds(1));
  ASSERT_TRUE(writeInvertedSlots(platform::defaultFileWriter(), base, 2).ok());

  const std::string idx = readBytes(base + ".idx");
  const std::string vec = readBytes(base + ".vec");
  const std::string inh = readBytes(base + ".inh");
  ASSERT_EQ(idx.size(), 32u);  // the small files are their own head and tail sample
  // The header takes 96 bytes: 40 up to the two lengths, 24 each for ".idx" and ".vec", and 8 for
  // the seed. The 36 is the length of ".inh", three entries of 12 bytes.
  std::string expected =
      "TessInvS" + le32(1) + le32(3249) + le32(3) + le32(2) + le64(fs::file_size(base)) + le64(36);
  for (const std::string& name : {std::string(".idx"), std::string(".vec")}) {
    const std::string bytes = readBytes(base + name);
    // Length, time and sample. The digest runs over the bytes twice because head and tail are both
    // the whole file here.
    expected += le64(bytes.size()) +
                le64(static_cast<uint64_t>(platform::fileIdentity(base + name)->modifiedNs)) +
                le64(digestUpdate(digestUpdate(kDigestStart, bytes), bytes));
  }
  // Taken over the 88 bytes so far, before the seed itself is added. The digests of the tables,
  // the blocks and the directory all start from it.
  const uint64_t seed = digestUpdate(kDigestStart, expected);
  expected += le64(seed);

  // Entries of ".inh" are 12 bytes long with the record's offset at byte 8, so b's is read at 20
  // and c's at 32.
  const uint32_t recordB = le32At(inh, 12 + 8);
  const uint32_t recordC = le32At(inh, 24 + 8);
  struct Segment {
    // Ten bytes per document: record offset (4), number of slots (2) and sum of weights (4).
    std::string table;
    std::map<int, std::pair<std::string, int>> blocks;  // slot: bytes, postings
  };
  // Three documents in segments of two: a and b come first, and c is alone in the second. The sums
  // are 100 + 300 = 400 and 200 + 70000 = 70200. A block starts with the width of its weights; the
  // zero after it fits postings that are all for the first document of their segment.
  const Segment segments[] = {
      {le32(0) + le16(2) + le32(400) + le32(static_cast<int32_t>(recordB)) + le16(0) + le32(0),
       {{5, {std::string("\x02\x00\x64\x00", 4), 1}},
        {7, {std::string("\x02\x00\x2C\x01", 4), 1}}}},
      // 70000 needs the block's four-byte weights.
      {le32(static_cast<int32_t>(recordC)) + le16(2) + le32(70200),
       {{5, {std::string("\x02\x00\xC8\x00", 4), 1}},
        {3248, {std::string("\x04\x00\x70\x11\x01\x00", 6), 1}}}},
  };
  std::string directory;
  for (const Segment& segment : segments) {
    // The offset is taken before the table is appended, so it names the table's start: 96 for the
    // first segment, and 96 + 20 + 8 = 124 for the second.
    directory += le64(expected.size()) + le64(digestUpdate(seed, segment.table));
    expected += segment.table;
    // The directory has an entry for each of the 3249 slots, also for those without postings. Such
    // a slot has length 0 and count 0 and adds nothing to the file's blocks.
    for (int slot = 0; slot < 3249; ++slot) {
      const auto block = segment.blocks.find(slot);
      const std::string bytes = block == segment.blocks.end() ? "" : block->second.first;
      const int postings = block == segment.blocks.end() ? 0 : block->second.second;
      directory += le32(static_cast<int32_t>(bytes.size())) + le32(postings) +
                   le64(digestUpdate(seed, bytes));
      expected += bytes;
    }
  }
  // The end of the last block, 124 + 10 + 4 + 6 = 144, which is also where the directory begins.
  // It must be taken before the directory is appended.
  directory += le64(expected.size());
  // Covers all of the directory, the end offset included, but not these last eight bytes.
  directory += le64(digestUpdate(seed, directory));
  expected += directory;
  EXPECT_TRUE(readBytes(base + ".inv") == expected);
}

// The sample index with its ".inv" (segments of 4), rebuilt for each case.
class DamagedFileTest : public SampleIndexTest {
 protected:
  void SetUp() override {
    for (const char* extension : kIndexFileExtensions) {
      // Removed first: MinGW's copy_file refuses to overwrite even when asked to.
      fs::remove(base() + extension);
      fs::copy_file(base_ + extension, base() + extension);
    }
    // Written after the copies are in place, because the file notes the times of the ".idx" and
    // ".vec" beside it.
    ASSERT_TRUE(writeInvertedSlots(platform::defaultFileWriter(), base(), 4).ok());
  }
  // A path of its own, so the damage done here never touches the suite's index at base_.
  std::string base() const { return scratch_->file("damaged"); }
};

TEST_F(DamagedFileTest, MissingStaleOrDamagedFilesAreRefusedWithTheReason) {
  // Changes one bit and puts the old time back, so neither length nor time gives the change away
  // and only a digest or sample can.
  const auto flip = [](const std::string& path, uint64_t at) {
    std::string bytes = readBytes(path);
    bytes[at] = static_cast<char>(bytes[at] ^ 0x10);
    const auto time = fs::last_write_time(path);
    writeFile(path, bytes);
    fs::last_write_time(path, time);  // only the bytes tell
  };
  struct Case {
    const char* what;
    std::function<void(const std::string& base)> damage;
    StatusCode code;
    // A part of the expected cause. An empty one accepts any wording, so that case checks only the
    // code and the path.
    const char* cause;
  };
  const Case cases[] = {
      {"missing", [](const std::string& b) { fs::remove(b + ".inv"); }, StatusCode::kNotFound,
       "no inverted slot file"},
      {"empty, as a build that wrote none commits it",
       [](const std::string& b) { writeFile(b + ".inv", ""); }, StatusCode::kDamaged, "cut short"},
      {"not ours", [](const std::string& b) { writeFile(b + ".inv", std::string(200, 'x')); },
       StatusCode::kDamaged, "not an inverted slot file"},
      {"another version",
       [](const std::string& b) {
         std::string bytes = readBytes(b + ".inv");
         // Byte 8 is the low byte of the version. The header's digest is not renewed, yet the
         // version is what gets reported, because decodeHeader looks at it first.
         bytes[8] = 2;
         writeFile(b + ".inv", bytes);
       },
       StatusCode::kDamaged, "format version 2"},
      {"last byte cut off",
       [](const std::string& b) { fs::resize_file(b + ".inv", fs::file_size(b + ".inv") - 1); },
       StatusCode::kDamaged, ""},
      {"bit flipped in the header", [&](const std::string& b) { flip(b + ".inv", 30); },
       StatusCode::kDamaged, "header is damaged"},
      {"bit flipped in a document table", [&](const std::string& b) { flip(b + ".inv", 96 + 5); },
       StatusCode::kDamaged, "document table is damaged"},
      {"bit flipped in the directory",
       [&](const std::string& b) { flip(b + ".inv", fs::file_size(b + ".inv") - 100); },
       StatusCode::kDamaged, "directory is damaged"},
      {"weights rewritten by a build that did not write it",
       [](const std::string& b) {
         const std::string bytes = readBytes(b + ".vec");
         writeFile(b + ".vec", bytes);
         // The same bytes go back in, so length and sample still match and the later time alone
         // must give the refusal.
         fs::last_write_time(b + ".vec",
                             fs::file_time_type::clock::now() + std::chrono::seconds(2));
       },
       StatusCode::kDamaged, "rewritten"},
      {"slot lists changed within the clock's step",
       [&](const std::string& b) { flip(b + ".idx", 10); }, StatusCode::kDamaged, "rewritten"},
      {"record file grown", [](const std::string& b) { std::ofstream(b, std::ios::app) << "x"; },
       StatusCode::kDamaged, "other lengths"},
      {"offsets file gone", [](const std::string& b) { fs::remove(b + ".inh"); },
       StatusCode::kDamaged, "cannot all be read"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Undoes the previous case: copies the index files again, also one that was removed, and
    // writes a new ".inv".
    SetUp();
    c.damage(base());
    Status why;
    EXPECT_FALSE(InvertedSlots::load(base(), &why).has_value());
    EXPECT_EQ(why.code, c.code);
    EXPECT_NE(why.cause.find(c.cause), std::string::npos) << why.cause;
    // The path is that of the ".inv" file even when the damage is in one of the index files.
    EXPECT_EQ(why.path, base() + ".inv");
  }
}

TEST_F(DamagedFileTest, ADamagedBlockFailsTheSearchAndLeavesTheCandidatesAlone) {
  // Loaded before the damage is done: loading does not read the blocks, so a bad one has to be
  // caught by the search itself.
  const std::optional<InvertedSlots> inverted = InvertedSlots::load(base());
  ASSERT_TRUE(inverted.has_value());
  // The first block byte of the first segment: its 4 documents' table ends there.
  std::string bytes = readBytes(base() + ".inv");
  // The header's 96 bytes and four table rows of 10 put the first block at byte 136.
  bytes[96 + 4 * 10] = static_cast<char>(bytes[96 + 4 * 10] ^ 0x01);
  writeFile(base() + ".inv", bytes);

  BigramVector everySlot;
  // With a weight in each slot the query is sure to include the damaged block, whichever slot it
  // belongs to.
  everySlot.fill(1);  // reads every block
  const QueryProfile query{&everySlot, kBigramSlots, kBigramSlots};
  for (const unsigned threads : {1u, 4u}) {
    // One entry is there beforehand. It must be the only one afterwards, even when other threads
    // found hits in sound segments.
    Candidates candidates{{7u, HitRecord{}}};
    const Status status = inverted->collectCandidates(query, threads, candidates);
    EXPECT_EQ(status.code, StatusCode::kDamaged) << threads;
    EXPECT_NE(status.cause.find("block"), std::string::npos) << status.cause;
    EXPECT_EQ(candidates.size(), 1u);
  }
}

TEST_F(DamagedFileTest, WritingFromDamagedIndexFilesOrToAFullDiskLeavesNoFile) {
  // Weights cut short: the index files disagree, so nothing may be written.
  fs::resize_file(base() + ".vec", fs::file_size(base() + ".vec") - 4);
  Status status = writeInvertedSlots(platform::defaultFileWriter(), base(), 4);
  EXPECT_EQ(status.code, StatusCode::kDamaged);
  EXPECT_EQ(status.path, base() + ".vec");
  // SetUp had written a good file here, so the failed call is also expected to leave no older one
  // behind.
  EXPECT_FALSE(fs::exists(base() + ".inv"));

  SetUp();
  platform::FaultyFileWriter full(platform::FaultyFileWriter::Plan{
      platform::FileError::kNoSpace, 5000, {}, {}, {}, {}, {}, ".inv"});
  status = writeInvertedSlots(full, base(), 4);
  EXPECT_EQ(status.code, StatusCode::kWriteFailed);
  EXPECT_EQ(status.cause, "disk full");
  EXPECT_FALSE(fs::exists(base() + ".inv"));

  status = writeInvertedSlots(platform::defaultFileWriter(), scratch_->file("nothing"), 4);
  EXPECT_EQ(status.code, StatusCode::kNotFound);
}

// A rebuild that takes over records writes the file a full build writes.
TEST(InvertedSlots, IncrementalRebuildWritesTheFileOfAFullBuild) {
  IndexScratch scratch;
  const fs::path docs = scratch.path() / "docs";
  // `age` in minutes sets the file's time back, so the time of each document is chosen here and
  // does not depend on how fast the test runs.
  const auto write = [&](const std::string& name, const std::string& text, int age) {
    fs::create_directories((docs / name).parent_path());
    writeFile((docs / name).string(), text);
    fs::last_write_time(docs / name, fs::file_time_type::clock::now() - std::chrono::minutes(age));
  };
  write("a/garten.txt", "Der Garten blueht im Mai. Die Rosen duften am Abend.", 60);
  write("a/reise.txt", "Die Reise fuehrt an das Meer. Wir fahren mit dem Zug.", 59);
  write("b/fluss.txt", "Der Fluss fliesst durch die Stadt. Die Bruecke ist alt.", 58);
  write("b/brot.txt", "Das Brot wird am Morgen gebacken. Der Teig ruht lange.", 57);
  const auto fixedTime = fs::file_time_type::clock::now() - std::chrono::hours(3);
  // The file notes the times of ".idx" and ".vec"; the two builds get the same ones.
  const auto writeInverted = [&](const std::string& base) {
    // The times must be set before the call below, which notes them in the file it writes.
    fs::last_write_time(base + ".idx", fixedTime);
    fs::last_write_time(base + ".vec", fixedTime);
    const Status status = writeInvertedSlots(platform::defaultFileWriter(), base, 2);
    EXPECT_TRUE(status.ok()) << status.message();
  };
  fs::create_directories(scratch.path() / "db");
  const std::string base = scratch.file("db/db");
  platform::FileWriter& writer = platform::defaultFileWriter();
  int reused = 0;
  const auto rebuild = [&] {
    ASSERT_TRUE(startStagedIndex(writer, base).ok());
    {
      // Takes records from the index at `base` while the new one is built at the staging path. The
      // braces end its life before the commit replaces the files it reads from.
      IndexReuse reuse(writer, base, stagingBase(base), scratch.folder(), true);
      for (const DocumentList& list : folderLists(docs, scratch)) {
        BuildIndexReport report;
        buildIndex(scratch.folder(), stagingBase(base), list, report, nullptr, 2, &reuse);
        ASSERT_TRUE(report.failure.ok());
      }
      // Read here because `reuse` is gone after the braces; the second rebuild overwrites the
      // first one's number.
      reused = reuse.reused();
      ASSERT_TRUE(reuse.writeStamp().ok());
    }
    writeInverted(stagingBase(base));
    ASSERT_TRUE(commitStagedIndex(writer, base).ok());
  };
  rebuild();
  // One document is changed, one removed and one added, so of the four now there only two can be
  // taken over.
  write("a/reise.txt", "Die Reise fuehrt in die Berge. Wir wandern lange bergauf.", 30);
  fs::remove(docs / "b/brot.txt");
  write("b/kirche.txt", "Die Kirche steht am Markt. Ihr Turm ist hoch.", 29);
  rebuild();
  EXPECT_EQ(reused, 2);  // garten and fluss came from the old index

  const std::string full = scratch.file("full");
  for (const DocumentList& list : folderLists(docs, scratch)) {
    BuildIndexReport report;
    buildIndex(scratch.folder(), full, list, report);
  }
  writeInverted(full);
  // The slot file is made from these files. If they differed, a difference in ".inv" would say
  // nothing about how it is written.
  for (const char* extension : {"", ".idx", ".vec"}) {
    ASSERT_TRUE(readBytes(base + extension) == readBytes(full + extension)) << extension;
  }
  const std::string rebuilt = readBytes(base + kInvertedSlotsExtension);
  // More than the bare header, so the comparison below is not between two files without content.
  EXPECT_GT(rebuilt.size(), 96u);
  EXPECT_TRUE(rebuilt == readBytes(full + kInvertedSlotsExtension));
  // The commit moved it with the others, and it still matches them.
  Status why;
  EXPECT_TRUE(InvertedSlots::load(base, &why).has_value()) << why.message();
  EXPECT_FALSE(fs::exists(stagingBase(base) + kInvertedSlotsExtension));
}

}  // namespace
}  // namespace tessaly
