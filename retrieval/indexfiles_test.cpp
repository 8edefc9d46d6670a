// SPDX-License-Identifier: GPL-3.0-or-later
// Byte-exact tests of the index file writer and the record reader.
#include "retrieval/indexfiles.h"

#include <gtest/gtest.h>

#include "retrieval/testsupport/indexsupport.h"
#include "retrieval/testsupport/indexwriter.h"

namespace tessaly {
namespace {

using testing::IndexScratch;
using testing::le16;
using testing::le32;
using testing::readBytes;
using testing::recordWithSummary;
using testing::zText;

// Checks the index file writer against byte strings built by hand from little-endian helpers, and
// the record reader against both the writer's output and hand-built entries. Writer tests send
// records through writeRecords, which writes them to a scratch folder under the base name "db" and
// hands back the bytes of the five files. Reader tests call readIndexRecord on that same "db"
// file, or on bytes they place in the folder themselves. The entries are compared with literal
// layouts, so a change to the stored format has to be made here as well.
struct WrittenFiles {
  std::string record, inh, idx, wdx, vec;
};

WrittenFiles writeRecords(const IndexScratch& scratch,
                          const std::vector<const DocumentRecord*>& records) {
  const std::string base = scratch.file("db");
  {
    // The inner block ends the life of the open files before their bytes are read back below.
    testing::OpenIndexFiles files(base);
    for (const DocumentRecord* record : records) {
      EXPECT_EQ(writeIndexRecord(files.record, files.inh, files.idx, files.wdx, files.vec,
                                 *record),
                1);
    }
  }
  // The values follow the member order of WrittenFiles; all are strings, so a swapped pair would
  // still compile.
  return {readBytes(base), readBytes(base + ".inh"), readBytes(base + ".idx"),
          readBytes(base + ".wdx"), readBytes(base + ".vec")};
}

// The five int32 values that start an entry, 20 bytes: version 2, dimension 3249, the language and
// two reserved zeros.
std::string recordHeader(int32_t language) {
  return le32(2) + le32(3249) + le32(language) + le32(0) + le32(0);
}

TEST(WriteIndexRecord, WritesEveryFileByteForByte) {
  IndexScratch scratch;
  auto record = recordWithSummary("C:\\Docs\\a.txt", "Hello world.");
  record->setId("doc-7");
  record->title = "Titel";
  record->language = 1;
  record->vector[5] = 10;
  record->vector[100] = 3;
  record->vector[200] = 0;
  record->vector[300] = -4;  // only positive weights are stored
  record->vector[3248] = 9;

  const WrittenFiles files = writeRecords(scratch, {record.get()});

  // Path, id and sentence count their zero byte, so "doc-7" has length 6; the title has no zero,
  // so "Titel" has length 5.
  EXPECT_EQ(files.record, recordHeader(1) + zText("C:\\Docs\\a.txt") + zText("doc-7") +
                              le16(5) + "Titel" + le16(3250) + le16(1) + zText("Hello world."));
  // The first document starts at offset 0 in each file, so its three offsets are zero.
  EXPECT_EQ(files.inh, le32(0) + le32(0) + le32(0));
  // Slots 200 (weight 0) and 300 (weight -4) are left out, which gives a count of 3; the weights
  // in ".vec" follow the same slot order.
  EXPECT_EQ(files.idx, le32(3) + le32(0) + le16(5) + le16(100) + le16(3248));
  EXPECT_EQ(files.vec, le32(10) + le32(3) + le32(9));
  EXPECT_EQ(files.wdx, "");
}

// Variations of the record file entry and of the slot list, one record each.
struct RecordCase {
  const char* name;
  std::size_t summaryLength;  // summary of that many 'x'
  // False leaves the title unset, which must give the same stored length 0 as an empty title.
  bool hasTitle;
  const char* title;
  bool positiveWeight;
  // Starts with the title's length, since path "p" and the empty id are the same in each case.
  std::string expectedTail;  // record bytes after the id
  std::string expectedIdx;
  std::string expectedVec;
};

TEST(WriteIndexRecord, TableOfRecordVariants) {
  const std::string x1999(1999, 'x');
  const RecordCase cases[] = {
      {"summary of 1999 characters is stored", 1999, false, "", true,
       le16(0) + le16(3250) + le16(1) + zText(x1999), le32(1) + le32(0) + le16(7), le32(50)},
      {"summary of 2000 characters is not stored", 2000, false, "", true,
       le16(0) + le16(3250) + le16(0), le32(1) + le32(0) + le16(7), le32(50)},
      {"empty title is stored as length 0", 3, true, "", true,
       le16(0) + le16(3250) + le16(1) + zText("xxx"), le32(1) + le32(0) + le16(7), le32(50)},
      {"no positive weight gives an 8-byte slot list and no weights", 3, false, "", false,
       le16(0) + le16(3250) + le16(1) + zText("xxx"), le32(0) + le32(0), ""},
  };
  for (const RecordCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new scratch folder for each case, so the expected offsets stay 0.
    IndexScratch scratch;
    auto record = recordWithSummary("p", std::string(c.summaryLength, 'x'));
    if (c.hasTitle) record->title = c.title;
    if (c.positiveWeight) record->vector[7] = 50;
    const WrittenFiles files = writeRecords(scratch, {record.get()});
    EXPECT_EQ(files.record, recordHeader(0) + zText("p") + zText("") + c.expectedTail);
    EXPECT_EQ(files.idx, c.expectedIdx);
    EXPECT_EQ(files.vec, c.expectedVec);
    EXPECT_EQ(files.inh.size(), 12u);
  }
}

TEST(WriteIndexRecord, SecondRecordOffsetsPointPastTheFirst) {
  IndexScratch scratch;
  auto first = recordWithSummary("a", "one");
  first->vector[1] = 4;
  first->vector[2] = 6;
  auto second = recordWithSummary("bb", "two");
  second->vector[9] = 8;
  const WrittenFiles files = writeRecords(scratch, {first.get(), second.get()});

  // Header 20, path "a" 2 + 2, empty id 2 + 1, title length 2, end of pairs 2, sentence count 2,
  // sentence "one" 2 + 4: 39 bytes.
  const int32_t firstRecordSize = 20 + 4 + 3 + 2 + 2 + 2 + 6;
  ASSERT_EQ(files.inh.size(), 24u);
  // The order is ".idx", ".vec", record. The first document has two slots, so it takes 8 + 2 * 2 =
  // 12 bytes in ".idx" and 2 * 4 = 8 in ".vec".
  EXPECT_EQ(files.inh.substr(12), le32(12) + le32(8) + le32(firstRecordSize));
  EXPECT_EQ(files.idx, le32(2) + le32(0) + le16(1) + le16(2) + le32(1) +
                           le32(firstRecordSize) + le16(9));
  EXPECT_EQ(files.vec, le32(4) + le32(6) + le32(8));
}

TEST(WriteIndexRecord, LongTitleIsCutToTheReaderBuffer) {
  IndexScratch scratch;
  auto record = recordWithSummary("p", "s");
  // Uncut, a length of 12000 would exceed the reader's limit of 10000 and make it refuse the whole
  // record.
  record->title = std::string(12000, 't');
  const WrittenFiles files = writeRecords(scratch, {record.get()});
  auto back = readIndexRecord(scratch.file("db"), 0);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->title->size(), kRecordTextBuffer);
}

TEST(ReadIndexRecord, ReadsBackWhatWasWritten) {
  IndexScratch scratch;
  auto first = recordWithSummary("\"C:\\quoted.htm\"", "Erster Satz.");
  auto second = recordWithSummary("/home/u/b.txt", "Zweiter Satz.");
  second->setId("an-id-that-is-longer-than-23-characters");
  second->title = "Titel";
  second->language = 1;
  const WrittenFiles files = writeRecords(scratch, {first.get(), second.get()});

  auto back = readIndexRecord(scratch.file("db"), 0);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->path, "\"C:\\quoted.htm\"");
  EXPECT_EQ(back->idText(), "");
  ASSERT_NE(back->firstSentence, nullptr);
  EXPECT_EQ(back->firstSentence->text, "Erster Satz.");

  // The second ".inh" entry starts at byte 12 and its record offset is the third int32, at byte
  // 20. The low two bytes are enough for a first record this small (62 bytes). The unsigned casts
  // keep a byte of 0x80 or more from being sign-extended.
  const uint32_t secondOffset = static_cast<uint32_t>(
      static_cast<unsigned char>(files.inh[20]) | static_cast<unsigned char>(files.inh[21]) << 8);
  back = readIndexRecord(scratch.file("db"), secondOffset);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->path, "/home/u/b.txt");
  // Only the first 23 characters of the id come back.
  EXPECT_EQ(back->idText(), "an-id-that-is-longer-th");
  EXPECT_EQ(back->title, "Titel");
  EXPECT_EQ(back->language, 1);
  EXPECT_EQ(back->sentenceCount, 1);
  EXPECT_EQ(back->firstSentence->text, "Zweiter Satz.");
  EXPECT_EQ(back->firstSentence->next, nullptr);
}

TEST(ReadIndexRecord, ReadsStoredWeightPairsAndDropsSlot3249) {
  IndexScratch scratch;
  // Built by hand because the writer stores no pairs. Slot 3249 is below the end marker, so its
  // weight 99 must still be consumed or the next pair would be read from the wrong place. 3251
  // ends the pairs too, as the reader stops at 3250 or above.
  const std::string bytes = recordHeader(0) + zText("p") + zText("i") + le16(0) + le16(7) +
                            le32(42) + le16(3249) + le32(99) + le16(3248) + le32(-5) +
                            le16(3251) + le16(0);
  auto back = readIndexRecord(scratch.write("db", bytes), 0);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->vector[7], 42);
  EXPECT_EQ(back->vector[3248], -5);
  EXPECT_EQ(back->firstSentence, nullptr);
  EXPECT_EQ(back->sentenceCount, 0);
}

TEST(ReadIndexRecord, EveryTruncationGivesNoRecord) {
  IndexScratch scratch;
  auto record = recordWithSummary("C:\\a.txt", "Satz.");
  record->title = "T";
  const std::string full = writeRecords(scratch, {record.get()}).record;
  // The uncut entry must be readable, otherwise the null results below would prove nothing.
  ASSERT_NE(readIndexRecord(scratch.write("whole", full), 0), nullptr);
  // Even the cut that loses just the final zero byte must fail, because the sentence's length
  // counts that byte.
  for (std::size_t length = 0; length < full.size(); ++length) {
    SCOPED_TRACE(length);
    EXPECT_EQ(readIndexRecord(scratch.write("cut", full.substr(0, length)), 0), nullptr);
  }
}

TEST(ReadIndexRecord, RefusesTextsLongerThanItsBuffer) {
  IndexScratch scratch;
  // One byte over the limit. The bytes are really present in the file, so the refusal comes from
  // the length check and not from a short read.
  const std::string text(10001, 'a');
  const struct {
    const char* name;
    std::string bytes;
    bool accepted;
  } cases[] = {
      {"path of 10001 bytes", recordHeader(0) + le16(10001) + text + zText("") + le16(0) +
                                  le16(3250) + le16(0), false},
      {"title of 10001 bytes", recordHeader(0) + zText("p") + zText("") + le16(10001) + text +
                                   le16(3250) + le16(0), false},
      {"title of 10000 bytes", recordHeader(0) + zText("p") + zText("") + le16(10000) +
                                   text.substr(1) + le16(3250) + le16(0), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(readIndexRecord(scratch.write("db", c.bytes), 0) != nullptr, c.accepted);
  }
}

TEST(ReadIndexRecord, MissingFileIsReportedToTheCallerAndGivesNoRecord) {
  IndexScratch scratch;
  const std::string path = scratch.file("missing");
  Status failure;
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(readIndexRecord(path, 0, &failure), nullptr);
  // Fetching the text also ends the capture started before the call.
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");  // a library prints nothing
  EXPECT_EQ(failure.code, StatusCode::kNotFound);
  EXPECT_EQ(failure.path, path);
}

TEST(ReadIndexRecord, OffsetPastTheEndGivesNoRecord) {
  IndexScratch scratch;
  auto record = recordWithSummary("p", "s");
  const std::string full = writeRecords(scratch, {record.get()}).record;
  // Seeking to the end succeeds; the first read then finds no bytes.
  EXPECT_EQ(readIndexRecord(scratch.file("db"), static_cast<uint32_t>(full.size())), nullptr);
  Status failure;
  // Where long has 32 bits this offset turns into -16 and the seek fails; where it has 64 bits the
  // seek lands far past the end and the read fails. Both give kDamaged, since the file itself
  // could be opened.
  EXPECT_EQ(readIndexRecord(scratch.file("db"), 0xFFFFFFF0u, &failure), nullptr);
  EXPECT_EQ(failure.code, StatusCode::kDamaged);
  EXPECT_EQ(failure.path, scratch.file("db"));
}

}  // namespace
}  // namespace tessaly
