// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of Index's search side on indexes built from the sample documents: the result
// file written from the hits against the one written from the records, opening sound,
// empty and damaged DBs, queries without text, and several searches at once.
#include "retrieval/index.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <filesystem>
#include <thread>

#include "engine/bigram.h"
#include "engine/profile.h"
#include "retrieval/invertedslots.h"
#include "retrieval/resultfile.h"
#include "retrieval/searchwalk.h"
#include "retrieval/testsupport/indexsupport.h"
#include "textextract/textextract.h"

namespace tessaly {

bool operator==(const IndexHit& a, const IndexHit& b) {
  return a.vote == b.vote && a.score == b.score && a.recordOffset == b.recordOffset &&
         a.id == b.id && a.path == b.path && a.summary == b.summary;
}

std::ostream& operator<<(std::ostream& out, const IndexHit& hit) {
  return out << hit.path << " (" << hit.vote << ", @" << hit.recordOffset << ")";
}

namespace {

namespace fs = std::filesystem;
using testing::IndexScratch;
using testing::readBytes;

const std::string kSamples = TESSALY_SOURCE_DIR "/samples/docs/";

// The documents below `folder`, sorted, so every build lists them in the same order.
std::vector<std::string> documentsBelow(const std::string& folder) {
  std::vector<std::string> paths;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file()) paths.push_back(entry.path().string());
  }
  std::sort(paths.begin(), paths.end());
  return paths;
}

void build(const IndexScratch& scratch, const std::string& base,
           const std::vector<std::string>& paths) {
  DocumentList documents;
  for (const std::string& path : paths) {
    documents.push_back({"", "", path, scratch.file("convert.html")});
  }
  buildIndex(scratch.folder(), base, documents);
}

// The query vector of a document as a search makes it: read, counted, normalized and
// reduced by the built-in primary profile (the scratch program folder has no
// "tessaly.de").
std::unique_ptr<DocumentRecord> queryOf(const IndexScratch& scratch, const std::string& path) {
  auto query = std::make_unique<DocumentRecord>(path);
  EXPECT_NE(textExtract(*query, scratch.folder(), scratch.file("query.html"),
                        ExtensionTable::Finder),
            0)
      << path;
  countBigrams(*query);
  normalizeVectors(*query);
  subtractProfile(*query, builtinPrimaryProfile());
  return query;
}

// The ranking the walk gives for `query`, as the writer that reads records takes it.
std::vector<ResultHit> walkRanking(const std::string& base, const BigramVector& query) {
  int64_t weightSum = 0;
  for (int32_t weight : query) weightSum += weight < 0 ? -int64_t{weight} : weight;
  const QueryProfile profile{&query, static_cast<int32_t>(weightSum), countPositive(query)};
  SlotLists lists;
  loadSlotListsFile(base + ".idx", lists);
  Candidates candidates;
  std::FILE* vec = std::fopen((base + ".vec").c_str(), "rb");
  collectCandidates(lists, vec, profile, candidates);
  if (vec != nullptr) std::fclose(vec);
  Ranking ranking;
  rankCandidates(candidates, profile, ranking);
  std::vector<ResultHit> hits;
  for (const auto& [score, hit] : ranking) hits.push_back({hit->recordOffset, score});
  return hits;
}

// What a writer puts into a file, as bytes.
template <typename Write>
std::string written(const IndexScratch& scratch, Write write) {
  const std::string path = scratch.file("out.xml");
  std::FILE* out = std::fopen(path.c_str(), "wb");
  write(out);
  std::fclose(out);
  return readBytes(path);
}

// One index of every sample document.
class IndexSamplesTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    scratch_ = new IndexScratch;
    build(*scratch_, base(), documentsBelow(kSamples));
  }
  static void TearDownTestSuite() {
    delete scratch_;
    scratch_ = nullptr;
  }
  static std::string base() { return scratch_->file("samples"); }
  static IndexOptions options() { return IndexOptions{scratch_->folder(), 1}; }

  static IndexScratch* scratch_;
};

IndexScratch* IndexSamplesTest::scratch_ = nullptr;

TEST_F(IndexSamplesTest, ResultFileFromTheHitsIsTheFileTheRecordsGiveAtEveryThreshold) {
  Index index(base(), options());
  ASSERT_TRUE(index.open().ok());
  int queriesWithLesserHits = 0;
  for (const char* document : {"en/bicycle-repair.txt", "de/rezept-apfelkuchen.txt",
                               "en/utf8/cafe-menu.htm", "de/haushalt/gartentipps-herbst.htm"}) {
    SCOPED_TRACE(document);
    const auto query = queryOf(*scratch_, kSamples + document);
    const std::vector<ResultHit> ranking = walkRanking(base(), query->vector);
    ASSERT_FALSE(ranking.empty());
    // -1 and 101 keep nothing: the threshold is compared unsigned, and no vote passes 100.
    for (int minVote = -1; minVote <= 101; ++minVote) {
      SCOPED_TRACE(minVote);
      int32_t countedFromRecords = 0;
      const std::string fromRecords = written(*scratch_, [&](std::FILE* out) {
        countedFromRecords = writeResultFile(out, base(), &ranking, minVote);
      });
      const SearchResult found = index.findSimilar(query->vector, minVote);
      const std::string fromHits =
          written(*scratch_, [&](std::FILE* out) { writeResultFile(out, &found); });
      ASSERT_EQ(fromHits, fromRecords);
      EXPECT_EQ(found.counted, countedFromRecords);
      EXPECT_TRUE(found.query.ok());
    }
    // Not vacuous: the document finds itself, and some query finds more below 100.
    const SearchResult perfect = index.findSimilar(query->vector, 100);
    ASSERT_FALSE(perfect.hits.empty());
    // Compared as paths: the folder walk joins with the platform's separator.
    EXPECT_EQ(fs::path(perfect.hits[0].path).lexically_normal(),
              fs::path(kSamples + document).lexically_normal());
    if (index.findSimilar(query->vector, 0).hits.size() > perfect.hits.size()) {
      ++queriesWithLesserHits;
    }
  }
  EXPECT_GE(queriesWithLesserHits, 2);
}

// The same DB searched through its inverted slot file, without one (a DB built before
// it existed) and with a damaged one: the same hits every time, and the status says
// which way the search went.
TEST_F(IndexSamplesTest, TheInvertedSlotFileGivesTheWalksHitsAndADamagedOneIsNotTrusted) {
  Index walked(base(), options());
  ASSERT_TRUE(walked.open().ok());
  EXPECT_EQ(walked.invertedSlotsStatus().code, StatusCode::kNotFound);

  const std::string invBase = scratch_->file("samples-inv");
  build(*scratch_, invBase, documentsBelow(kSamples));
  ASSERT_TRUE(writeInvertedSlots(platform::defaultFileWriter(), invBase).ok());
  const struct {
    const char* name;
    bool damage;  // one byte in the middle of the file flipped
    StatusCode expected;
  } cases[] = {{"fit", false, StatusCode::kOk}, {"damaged", true, StatusCode::kDamaged}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.damage) {
      const std::string path = invBase + ".inv";
      std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
      const auto middle = static_cast<std::streamoff>(fs::file_size(path) / 2);
      file.seekg(middle);
      const char byte = static_cast<char>(file.get() ^ 0x5a);
      file.seekp(middle);
      file.put(byte);
    }
    Index index(invBase, IndexOptions{scratch_->folder(), 2});
    ASSERT_TRUE(index.open().ok());
    for (const char* document : {"en/bicycle-repair.txt", "de/rezept-apfelkuchen.txt"}) {
      const auto query = queryOf(*scratch_, kSamples + document);
      for (int minVote : {0, 40, 70, 100}) {
        SCOPED_TRACE(std::string(document) + " at " + std::to_string(minVote));
        const SearchResult expected = walked.findSimilar(query->vector, minVote);
        const SearchResult found = index.findSimilar(query->vector, minVote);
        ASSERT_EQ(found.hits.size(), expected.hits.size());
        for (std::size_t i = 0; i < found.hits.size(); ++i) {
          // Offsets and paths agree too: both DBs hold the same records in the same order.
          EXPECT_EQ(found.hits[i], expected.hits[i]) << i;
        }
        EXPECT_EQ(found.counted, expected.counted);
      }
    }
    // Damage is found when the file loads or at the latest when a search reads the block.
    EXPECT_EQ(index.invertedSlotsStatus().code, c.expected)
        << index.invertedSlotsStatus().message();
  }
}

TEST_F(IndexSamplesTest, ADocumentRanksAsItsVector) {
  Index index(base(), options());
  ASSERT_TRUE(index.open().ok());
  const std::string document = kSamples + "en/travel/coastal-walk.htm";
  const SearchResult byDocument = index.findSimilar(document, 0, scratch_->file("q.html"));
  const SearchResult byVector = index.findSimilar(queryOf(*scratch_, document)->vector, 0);
  EXPECT_TRUE(byDocument.query.ok());
  ASSERT_FALSE(byDocument.hits.empty());
  EXPECT_EQ(byDocument.hits, byVector.hits);
  EXPECT_EQ(byDocument.counted, byVector.counted);
  // Best first; equal scores in record order.
  for (std::size_t i = 1; i < byDocument.hits.size(); ++i) {
    const IndexHit& before = byDocument.hits[i - 1];
    const IndexHit& after = byDocument.hits[i];
    EXPECT_TRUE(before.score > after.score ||
                (before.score == after.score && before.recordOffset < after.recordOffset));
  }
}

TEST_F(IndexSamplesTest, ADocumentWithoutTextGivesTheCauseAndNoHits) {
  Index index(base(), options());
  ASSERT_TRUE(index.open().ok());
  const std::string empty = scratch_->write("empty.txt", "");
  const struct {
    const char* name;
    std::string path;
  } cases[] = {{"missing", scratch_->file("missing.txt")}, {"empty", empty}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ::testing::internal::CaptureStderr();
    const SearchResult found = index.findSimilar(c.path, 0, scratch_->file("q.html"));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");  // the library prints nothing
    EXPECT_FALSE(found.query.ok());
    EXPECT_FALSE(found.query.cause.empty());
    EXPECT_TRUE(found.hits.empty());
    EXPECT_EQ(found.counted, 0);
  }
}

TEST(IndexOpen, ADbWithoutIndexFilesIsAnEmptyOne) {
  IndexScratch scratch;
  Index index(scratch.file("never-built"), IndexOptions{scratch.folder(), 1});
  const Status opened = index.open();
  EXPECT_TRUE(opened.ok()) << opened.message();
  const std::string document =
      scratch.write("q.txt", readBytes(kSamples + "en/weather-summary.txt"));
  const SearchResult found = index.findSimilar(document, 0, scratch.file("q.html"));
  EXPECT_TRUE(found.query.ok());
  EXPECT_TRUE(found.hits.empty());
}

TEST(IndexOpen, DamagedFilesAreReportedNamingTheFile) {
  const struct {
    const char* name;
    const char* file;  // the extension of the file that is spoilt
    bool remove;       // removed, else one byte appended
    const char* concerns;
  } cases[] = {
      {"a slot list cut short", ".idx", false, ".idx"},
      {"weights missing", ".vec", true, ".vec"},
      {"weights too long", ".vec", false, ".idx"},
      {"record file missing", "", true, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    IndexScratch scratch;
    const std::string base = scratch.file("db");
    build(scratch, base, {kSamples + "en/bicycle-repair.txt", kSamples + "en/school-report.txt"});
    Index index(base, IndexOptions{scratch.folder(), 1});
    ASSERT_TRUE(index.open().ok());
    const std::string spoilt = base + c.file;
    if (c.remove) {
      fs::remove(spoilt);
    } else {
      std::FILE* file = std::fopen(spoilt.c_str(), "ab");
      std::fputc('x', file);
      std::fclose(file);
    }
    const Status opened = index.open();
    EXPECT_EQ(opened.code, StatusCode::kDamaged);
    EXPECT_EQ(opened.path, base + c.concerns);
    EXPECT_NE(opened.cause.find(base), std::string::npos) << opened.cause;
    // Not opened: a search finds nothing rather than reading files that disagree.
    const SearchResult found =
        index.findSimilar(kSamples + "en/bicycle-repair.txt", 0, scratch.file("q.html"));
    EXPECT_TRUE(found.hits.empty());
  }
}

TEST(IndexHits, TheSummaryIsTheStoredSentenceAsItIsAndTheResultFileCleansIt) {
  IndexScratch scratch;
  // ISO-8859-1: an apostrophe, a comma and an accent in the first sentence.
  const std::string sentence =
      "Gutenberg's invention of the printing press was shown at the Caf\xe9 Sperl, "
      "where the printers of the old town met every week";
  const std::string document = scratch.write("sperl.txt", sentence + ".\n");
  const std::string base = scratch.file("db");
  build(scratch, base, {document, kSamples + "en/library-events.xml"});
  Index index(base, IndexOptions{scratch.folder(), 1});
  ASSERT_TRUE(index.open().ok());
  const SearchResult found = index.findSimilar(document, 100, scratch.file("q.html"));
  ASSERT_EQ(found.hits.size(), 1u);
  EXPECT_EQ(found.hits[0].summary, sentence + ".");
  const std::string file = written(scratch, [&](std::FILE* out) { writeResultFile(out, &found); });
  EXPECT_NE(file.find("<content><![CDATA[Gutenberg s invention of the printing press was shown "
                      "at the Caf  Sperl  where"),
            std::string::npos)
      << file;
}

// The hits of every query against one DB, searched alone.
std::vector<SearchResult> searchAll(const Index& index, const std::vector<std::string>& queries,
                                    const IndexScratch& scratch, const std::string& label) {
  std::vector<SearchResult> results;
  for (std::size_t i = 0; i < queries.size(); ++i) {
    results.push_back(index.findSimilar(queries[i], 0,
                                        scratch.file(label + std::to_string(i) + ".html")));
  }
  return results;
}

TEST(IndexConcurrency, SeveralIndexesSearchingAtOnceGiveWhatEachGivesAlone) {
  IndexScratch scratch;
  const std::string german = scratch.file("german");
  const std::string english = scratch.file("english");
  build(scratch, german, documentsBelow(kSamples + "de"));
  build(scratch, english, documentsBelow(kSamples + "en"));
  const std::vector<std::string> queries = {
      kSamples + "de/fahrradreparatur.txt", kSamples + "en/bicycle-repair.txt",
      kSamples + "en/home/gardening-tips.htm", kSamples + "de/reisen/zugreise-bodensee.txt"};
  Index germanIndex(german, IndexOptions{scratch.folder(), 1});
  Index englishIndex(english, IndexOptions{scratch.folder(), 1});
  ASSERT_TRUE(germanIndex.open().ok());
  ASSERT_TRUE(englishIndex.open().ok());
  const std::vector<SearchResult> germanAlone = searchAll(germanIndex, queries, scratch, "g");
  const std::vector<SearchResult> englishAlone = searchAll(englishIndex, queries, scratch, "e");
  ASSERT_FALSE(germanAlone[0].hits.empty());
  ASSERT_FALSE(englishAlone[1].hits.empty());

  // Two threads per object, so one object is also searched from several threads.
  constexpr int kRounds = 5;
  std::vector<int> differences(4, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&, t] {
      const Index& index = t % 2 == 0 ? germanIndex : englishIndex;
      const std::vector<SearchResult>& alone = t % 2 == 0 ? germanAlone : englishAlone;
      for (int round = 0; round < kRounds; ++round) {
        const std::vector<SearchResult> now =
            searchAll(index, queries, scratch, "t" + std::to_string(t) + "_");
        for (std::size_t q = 0; q < queries.size(); ++q) {
          if (now[q].hits != alone[q].hits || now[q].counted != alone[q].counted) {
            ++differences[t];
          }
        }
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(differences, std::vector<int>(4, 0));
}

}  // namespace
}  // namespace tessaly
