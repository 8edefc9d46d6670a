// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of index building: which documents get records, what the files hold after one
// and after two builds, the profile lookup, the failure report, and builds on several
// workers.
#include "retrieval/buildindex.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/bigram.h"
#include "engine/profile.h"
#include "platform/testsupport/faultyfilewriter.h"
#include "retrieval/indexfiles.h"
#include "retrieval/testsupport/indexsupport.h"
#include "textextract/testsupport/stubconverter.h"
#include "textextract/textextract.h"

namespace tessaly {
namespace {

using testing::IndexScratch;
using testing::readBytes;

// The trailing slash lets tests append a bare file name. Records keep the link exactly as listed,
// so the same concatenation also gives the path expected back from the index.
const std::string kDocs = TESSALY_SOURCE_DIR "/retrieval/testdata/index/";

// Builds an entry with an empty id. All entries made from one scratch folder name the same
// converter output file, and prepareDocument claims that path for plain text files too, so workers
// extract such entries one at a time.
DocumentListEntry entry(const std::string& link, const IndexScratch& scratch) {
  return DocumentListEntry{"", "", link, scratch.file("convert.html")};
}

// Works from the highest byte down: the bytes 01 02 00 00 give 2 * 256 + 1 = 513. The cast keeps
// bytes above 127 from counting as negative where char is signed. The caller must make sure that
// four bytes exist from `at` on.
uint32_t le32At(const std::string& bytes, std::size_t at) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = v * 256 + static_cast<unsigned char>(bytes[at + i]);
  return v;
}

// One entry of each of ".inh" and ".idx", decoded.
struct IndexEntry {
  // Read from ".inh": the byte positions of this document's entry in ".idx", of its weights in
  // ".vec" and of its record in the record file.
  uint32_t inhIdx, inhVec, inhRecord;
  // idxOffset is not stored in ".idx"; it is the position the decoder had reached, kept to compare
  // with inhIdx. The other two are the header of the ".idx" entry.
  uint32_t idxOffset, count, recordOffset;
};

// Decodes the ".inh" and ".idx" files of base, checking that they describe the same
// entries and that every ".vec" position follows from the earlier counts.
std::vector<IndexEntry> decodeIndex(const std::string& base) {
  const std::string inh = readBytes(base + ".inh");
  const std::string idx = readBytes(base + ".idx");
  // An ".inh" entry is three 4-byte numbers, so a remainder would mean a partly written entry.
  EXPECT_EQ(inh.size() % 12, 0u);
  std::vector<IndexEntry> entries;
  std::size_t p = 0;
  uint32_t vecPosition = 0;
  for (std::size_t i = 0; i * 12 < inh.size(); ++i) {
    // The entries of ".idx" vary in length, so the start of entry i is known only from walking all
    // the earlier ones; ".inh" can be addressed directly at i * 12.
    IndexEntry e{le32At(inh, i * 12), le32At(inh, i * 12 + 4), le32At(inh, i * 12 + 8),
                 static_cast<uint32_t>(p), le32At(idx, p), le32At(idx, p + 4)};
    EXPECT_EQ(e.inhIdx, e.idxOffset);
    EXPECT_EQ(e.inhVec, vecPosition);
    EXPECT_EQ(e.inhRecord, e.recordOffset);
    // An ".idx" entry is a count and a record offset of 4 bytes each, then 2 bytes per slot: a
    // count of 3 takes 8 + 6 = 14 bytes. buildIndex reverses this sum to get the slot count it
    // stamps.
    p += 8 + 2 * e.count;
    // Each slot has one 4-byte weight in ".vec", so a count of 3 moves the next document's weights
    // on by 12 bytes.
    vecPosition += 4 * e.count;
    entries.push_back(e);
  }
  // Both running positions must end exactly at the file ends; bytes left over would belong to no
  // entry.
  EXPECT_EQ(p, idx.size());
  EXPECT_EQ(vecPosition, readBytes(base + ".vec").size());
  return entries;
}

// Goes through decodeIndex, so each caller also checks that the index files agree. An unreadable
// record leaves a placeholder, which keeps the later paths in position and lets the comparison
// show where the list differs.
std::vector<std::string> storedPaths(const std::string& base) {
  std::vector<std::string> paths;
  for (const IndexEntry& e : decodeIndex(base)) {
    auto record = readIndexRecord(base, e.recordOffset);
    paths.push_back(record ? record->path : "<unreadable>");
  }
  return paths;
}

// Opening for append creates the files, and no header is written, so an index without documents is
// five files of length 0.
TEST(BuildIndex, EmptyListCreatesTheFiveFilesAndNoWdi) {
  IndexScratch scratch;
  const std::string base = scratch.file("db");
  BuildIndexReport report;
  EXPECT_EQ(buildIndex(scratch.folder(), base, {}, report), 0);
  EXPECT_TRUE(report.filesOpened);
  EXPECT_EQ(report.recordsWritten, 0);
  for (const char* extension : {"", ".inh", ".idx", ".wdx", ".vec"}) {
    SCOPED_TRACE(extension);
    EXPECT_TRUE(std::filesystem::exists(base + extension));
    EXPECT_EQ(std::filesystem::file_size(base + extension), 0u);
  }
  EXPECT_FALSE(std::filesystem::exists(base + ".wdi"));
}

// Two of the five entries, the picture and the missing file, get no record. The others must keep
// their list order with no gap where an entry was skipped.
TEST(BuildIndex, WritesOneRecordPerDocumentWithSentences) {
  IndexScratch scratch;
  const std::string base = scratch.file("db");
  const DocumentList documents = {
      entry(kDocs + "garten.txt", scratch),   entry(kDocs + "picture.gif", scratch),
      entry(kDocs + "travel.txt", scratch),   entry(kDocs + "missing.txt", scratch),
      entry(kDocs + "nopairs.txt", scratch),
  };
  BuildIndexReport report;
  buildIndex(scratch.folder(), base, documents, report);
  EXPECT_EQ(report.recordsWritten, 3);
  EXPECT_FALSE(report.writeFailed);
  EXPECT_EQ(storedPaths(base), (std::vector<std::string>{kDocs + "garten.txt",
                                                         kDocs + "travel.txt",
                                                         kDocs + "nopairs.txt"}));
  const std::vector<IndexEntry> entries = decodeIndex(base);
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_GT(entries[0].count, 0u);
  // A record depends on having a sentence, not on having weights, so this document still takes its
  // place in every count and offset.
  EXPECT_EQ(entries[2].count, 0u);  // sentences but no letter pair: an empty slot list

  auto german = readIndexRecord(base, entries[0].recordOffset);
  auto english = readIndexRecord(base, entries[1].recordOffset);
  ASSERT_TRUE(german && english);
  EXPECT_EQ(german->language, 0);
  EXPECT_EQ(english->language, 1);
  ASSERT_NE(german->firstSentence, nullptr);
  // The record stores one sentence, the summary chosen by ranking, and it must appear word for
  // word in the source text.
  EXPECT_NE(readBytes(kDocs + "garten.txt").find(german->firstSentence->text), std::string::npos);
}

// The stored weights are the document's vector reduced by the primary profile, for an
// English document too.
TEST(BuildIndex, StoresTheVectorReducedByThePrimaryProfile) {
  IndexScratch scratch;
  const std::string base = scratch.file("db");
  buildIndex(scratch.folder(), base, {entry(kDocs + "travel.txt", scratch)});

  // Repeats by hand the steps of prepareDocument that shape the vector, in the same order. The
  // scratch folder holds no profile file, so the build uses the builtin primary profile, as the
  // subtraction here does.
  DocumentRecord expected(kDocs + "travel.txt");
  ASSERT_EQ(textExtract(expected, scratch.folder(), scratch.file("x.html"), ExtensionTable::Finder),
            1);
  countBigrams(expected);
  normalizeVectors(expected);
  subtractProfile(expected, builtinPrimaryProfile());
  // The entry header: a place for the count, then the record offset, which is 0 for the first
  // record of a new index.
  std::string expectedIdx = testing::le32(0) + testing::le32(0);
  std::string expectedVec;
  int32_t count = 0;
  for (int slot = 0; slot < kBigramSlots; ++slot) {
    // Weights that the subtraction brought to zero or below are not stored, so the slot numbers in
    // ".idx" are needed to tell which slot each weight belongs to.
    if (expected.vector[slot] > 0) {
      ++count;
      expectedIdx += testing::le16(static_cast<uint16_t>(slot));
      expectedVec += testing::le32(expected.vector[slot]);
    }
  }
  // The count is known only after the loop, so it overwrites the first four bytes here.
  expectedIdx.replace(0, 4, testing::le32(count));
  EXPECT_EQ(readBytes(base + ".idx"), expectedIdx);
  EXPECT_EQ(readBytes(base + ".vec"), expectedVec);
}

// The second build must continue the offsets from the sizes the files already have; decodeIndex,
// called through storedPaths, would report offsets that began again at 0.
TEST(BuildIndex, TwoBuildsAppendInCallOrder) {
  IndexScratch scratch;
  const std::string base = scratch.file("db");
  buildIndex(scratch.folder(), base, {entry(kDocs + "garten.txt", scratch)});
  const std::string firstVec = readBytes(base + ".vec");
  buildIndex(scratch.folder(), base,
             {entry(kDocs + "travel.txt", scratch), entry(kDocs + "brot.txt", scratch)});
  EXPECT_EQ(storedPaths(base), (std::vector<std::string>{kDocs + "garten.txt",
                                                         kDocs + "travel.txt",
                                                         kDocs + "brot.txt"}));
  // The earlier weights must stay untouched at the front of the file, since the first document's
  // entry still points there.
  EXPECT_EQ(readBytes(base + ".vec").substr(0, firstVec.size()), firstVec);
}

TEST(BuildIndex, KeepsQuotedLinksAndCutsLongIds) {
  IndexScratch scratch;
  const std::string base = scratch.file("db");
  // Extraction may strip the quotes from the path it works on, so prepareDocument sets the listed
  // link again afterwards; this test fails without that step.
  DocumentListEntry quoted = entry("\"" + kDocs + "brot.txt\"", scratch);
  // This id has 34 characters; the record keeps the first 23, which end after "thirty".
  quoted.id = "an-identifier-of-thirty-characters";
  buildIndex(scratch.folder(), base, {quoted});
  auto record = readIndexRecord(base, 0);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->path, "\"" + kDocs + "brot.txt\"");
  EXPECT_EQ(record->idText(), "an-identifier-of-thirty");
}

// Sums the weights as signed numbers in 64 bits, so the total cannot overflow for files of this
// size. A higher sum means that the profile took less away.
int64_t storedWeightSum(const std::string& base) {
  const std::string vec = readBytes(base + ".vec");
  int64_t sum = 0;
  for (std::size_t at = 0; at + 4 <= vec.size(); at += 4) {
    sum += static_cast<int32_t>(le32At(vec, at));
  }
  return sum;
}

TEST(BuildIndex, UsesTheProfileFileOfTheProgramFolder) {
  IndexScratch scratch;
  std::filesystem::create_directories(scratch.file("prog"));
  LanguageProfile empty;  // all weights 0: subtracting it only drops weights of 0 and 1
  ASSERT_EQ(writeProfileFile(scratch.file("tessaly.de"), empty), 1);
  const DocumentList documents = {entry(kDocs + "garten.txt", scratch)};

  // With and without a trailing separator the folder is the scratch folder itself or
  // its "prog" sub-folder, which holds no profile.
  buildIndex(scratch.folder(), scratch.file("withFile"), documents);
  // Without the separator, "prog" is not taken as the folder: the profile is looked up beside it,
  // in the scratch folder, and so the sum must equal that of the first build.
  buildIndex(scratch.file("prog"), scratch.file("withoutSeparator"), documents);
  buildIndex(scratch.file("prog") + "/", scratch.file("builtin"), documents);
  // Subtracting an empty profile leaves the sum almost whole, while the builtin one takes away a
  // clear share. The gap between the two limits shows which profile was used without fixing exact
  // weights.
  EXPECT_GT(storedWeightSum(scratch.file("withFile")), 990000);
  EXPECT_EQ(storedWeightSum(scratch.file("withoutSeparator")),
            storedWeightSum(scratch.file("withFile")));
  EXPECT_LT(storedWeightSum(scratch.file("builtin")), 900000);
}

TEST(BuildIndex, ReportsIndexFilesThatCannotBeOpened) {
  IndexScratch scratch;
  const std::string base = scratch.file("no-such-folder/db");
  BuildIndexReport report;
  // A leftover value from an earlier use: buildIndex must reset the report before it tries to open
  // the files, even when it then returns early.
  report.recordsWritten = 5;
  EXPECT_EQ(buildIndex(scratch.folder(), base, {entry(kDocs + "garten.txt", scratch)}, report), 0);
  EXPECT_FALSE(report.filesOpened);
  EXPECT_EQ(report.recordsWritten, 0);
}

TEST(BuildIndex, ReportsEverySkippedDocumentWithItsReason) {
  IndexScratch scratch;
  const std::string base = scratch.file("db");
  std::ofstream(scratch.file("empty.txt")).flush();
  std::ofstream(scratch.file("broken.pdf")) << "%PDF-1.4 cut off";
  // The extension says document but the leading bytes are those of a JPEG, so the type must come
  // from the content. The space after \xE0 also ends the hex escape.
  std::ofstream(scratch.file("photo.doc"), std::ios::binary) << "\xFF\xD8\xFF\xE0 JFIF";
  // Longer than any platform's path limit; it need not exist to be refused as such.
  const std::string tooLong = scratch.file(std::string(5000, 'p') + ".txt");
  const DocumentList documents = {
      entry(kDocs + "garten.txt", scratch),   entry(scratch.file("empty.txt"), scratch),
      entry(kDocs + "missing.txt", scratch),  entry(scratch.file("broken.pdf"), scratch),
      entry(scratch.file("photo.doc"), scratch), entry(tooLong, scratch),
  };
  BuildIndexReport report;
  buildIndex(scratch.folder(), base, documents, report);
  EXPECT_EQ(report.recordsWritten, 1);
  struct Expected {
    std::string path;
    SkipReason reason;
    const char* description;
  };
  const Expected expected[] = {
      {scratch.file("empty.txt"), SkipReason::kNoText, "no text"},
      {kDocs + "missing.txt", SkipReason::kUnreadable, "unreadable"},
      {scratch.file("broken.pdf"), SkipReason::kConversionFailed, "failed conversion"},
      {scratch.file("photo.doc"), SkipReason::kUnsupportedType, "a JPEG image, not a document"},
      {tooLong, SkipReason::kPathTooLong, "path too long"},
  };
  // The loop below indexes both lists by position, so a different length has to end the test here.
  ASSERT_EQ(report.skipped.size(), std::size(expected));
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_EQ(report.skipped[i].path, expected[i].path);
    EXPECT_EQ(report.skipped[i].reason, expected[i].reason)
        << describeSkipReason(report.skipped[i].reason);
    // For the unsupported type the words come from the recorded content type, for the other
    // reasons from describeSkipReason.
    EXPECT_EQ(describeSkippedDocument(report.skipped[i]), expected[i].description);
  }
}

// Covers the three places where the build takes up a file error: opening, appending and the final
// close. Each must pass the writer's own error on in report.failure.
TEST(BuildIndex, AFailedWriteStopsTheBuildAndNamesTheCause) {
  struct Case {
    const char* what;
    platform::FaultyFileWriter::Plan plan;
  };
  platform::FaultyFileWriter::Plan atByte;
  atByte.failAtByte = 700;
  platform::FaultyFileWriter::Plan atClose;
  atClose.failAtClose = 2;
  atClose.error = platform::FileError::kPermissionDenied;
  platform::FaultyFileWriter::Plan atOpen;
  atOpen.failAtOpen = 3;
  atOpen.error = platform::FileError::kNameTooLong;
  const Case cases[] = {{"write", atByte}, {"flush at close", atClose}, {"open", atOpen}};
  for (const Case& c : cases) {
    // A new folder and writer for each case, so that no case appends to the files of the one
    // before.
    IndexScratch scratch;
    const DocumentList documents = {entry(kDocs + "garten.txt", scratch),
                                    entry(kDocs + "travel.txt", scratch)};
    platform::FaultyFileWriter writer(c.plan);
    BuildIndexReport report;
    buildIndex(scratch.folder(), scratch.file("db"), documents, report, &writer);
    // A failed open returns before writeFailed is set and shows as filesOpened being false; the
    // other two cases set writeFailed.
    EXPECT_TRUE(report.writeFailed || !report.filesOpened) << c.what;
    EXPECT_EQ(report.failure.error, c.plan.error) << c.what;
    EXPECT_FALSE(report.failure.path.empty()) << c.what;
  }
}

// Documents are prepared on several workers and appended in list order, so the files
// and the report must not depend on the number of workers. Every entry here has the
// same converter output file, as report.pdf and report.doc of one folder do; the
// stand-in converter copies its input byte by byte, so two conversions writing that
// file at once would give documents each other's text.
TEST(BuildIndex, AnyNumberOfWorkersWritesTheSameFilesAndReport) {
  IndexScratch scratch;
  // The pause makes each conversion last longer, so that two of them writing the shared output
  // file would be likely to overlap.
  tessaly::testing::installStubConverter(scratch.folder(), "tescvpdf", {"pause 10", "copy"});
  const char* const topics[] = {"Garten", "Reise", "Brot", "Kirche", "Fluss", "Schule"};
  DocumentList documents;
  for (int i = 0; i < 6; ++i) {
    const std::string pdf = scratch.file("doc" + std::to_string(i) + ".pdf");
    std::ofstream(pdf, std::ios::binary)
        << "<p>Das Dokument " << i << " handelt vom Thema " << topics[i]
        << ". Das Thema " << topics[i] << " steht hier im Mittelpunkt.</p>";
    documents.push_back(entry(pdf, scratch));
    // Follows documents 0, 2 and 4 with a missing file, so skips fall between records. With the
    // two text files at the end the list has 11 entries: 8 records and 3 skips.
    if (i % 2 == 0) documents.push_back(entry(kDocs + "missing.txt", scratch));
  }
  documents.push_back(entry(kDocs + "garten.txt", scratch));
  documents.push_back(entry(kDocs + "nopairs.txt", scratch));

  const char* const extensions[] = {"", ".inh", ".idx", ".wdx", ".vec"};
  BuildIndexReport one;
  // The build on one worker is the reference for the others, so its own result is checked first.
  buildIndex(scratch.folder(), scratch.file("one"), documents, one, nullptr, 1);
  ASSERT_EQ(one.recordsWritten, 8);
  ASSERT_EQ(one.skipped.size(), 3u);
  // Each converted document got its own text: both its sentences name its topic.
  const std::string records = readBytes(scratch.file("one"));
  for (int i = 0; i < 6; ++i) {
    EXPECT_NE(records.find(std::string("Thema ") + topics[i]), std::string::npos) << topics[i];
  }
  for (unsigned workers : {2u, 3u, 8u}) {
    SCOPED_TRACE(workers);
    // Builds append, so each worker count needs its own base name for the files to be comparable.
    const std::string base = scratch.file("w" + std::to_string(workers));
    BuildIndexReport many;
    buildIndex(scratch.folder(), base, documents, many, nullptr, workers);
    EXPECT_EQ(many.recordsWritten, one.recordsWritten);
    ASSERT_EQ(many.skipped.size(), one.skipped.size());
    for (std::size_t i = 0; i < one.skipped.size(); ++i) {
      EXPECT_EQ(many.skipped[i].path, one.skipped[i].path);
      EXPECT_EQ(many.skipped[i].reason, one.skipped[i].reason);
    }
    for (const char* extension : extensions) {
      EXPECT_EQ(readBytes(base + extension), readBytes(scratch.file("one") + extension))
          << "file " << extension;
    }
  }
}

// A full disk ends a build on several workers as it ends one on one: at the first
// failed write, with nothing appended after it.
TEST(BuildIndex, AFailedWriteStopsABuildOnSeveralWorkers) {
  IndexScratch scratch;
  DocumentList documents;
  for (int i = 0; i < 12; ++i) {
    documents.push_back(entry(kDocs + (i % 2 == 0 ? "garten.txt" : "travel.txt"), scratch));
  }
  // -1 means that no build has run yet; the first pass, on one worker, sets the number that the
  // second must match.
  int recordsOnOne = -1;
  for (unsigned workers : {1u, 4u}) {
    SCOPED_TRACE(workers);
    platform::FaultyFileWriter::Plan plan;
    // Large enough for at least one record and too small for all twelve, so the failure falls in
    // the middle of the list.
    plan.failAtByte = 3000;
    platform::FaultyFileWriter writer(plan);
    BuildIndexReport report;
    buildIndex(scratch.folder(), scratch.file("db" + std::to_string(workers)), documents,
               report, &writer, workers);
    EXPECT_TRUE(report.writeFailed);
    EXPECT_EQ(report.failure.error, plan.error);
    EXPECT_GT(report.recordsWritten, 0);
    EXPECT_LT(report.recordsWritten, 12);
    if (recordsOnOne < 0) recordsOnOne = report.recordsWritten;
    // Records are appended in list order on the calling thread, so the limit is met at the same
    // document however many were already prepared.
    EXPECT_EQ(report.recordsWritten, recordsOnOne);
  }
}

}  // namespace
}  // namespace tessaly
