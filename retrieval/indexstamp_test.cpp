// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the stamp file format: what it keeps, and that anything it did not write
// itself is refused, as is a stamp whose documents do not add up to its index files.
#include "retrieval/indexstamp.h"

#include <gtest/gtest.h>

#include "retrieval/testsupport/indexsupport.h"

namespace tessaly {
namespace {

using testing::IndexScratch;

// Two documents: records of 40 and 60 bytes with 3 and 0 slots, and files to match.
IndexStamp twoDocuments() {
  IndexStamp stamp;
  stamp.inputs.program = "Tessaly 0.1.0, record version 2";
  stamp.inputs.profile = 0x1122334455667788ull;
  stamp.inputs.converters = {{"tescvpdf", true, 1234, 1700000000123456789}, {"tescvwrd", false, 0, 0}};
  stamp.documents = {{"/docs/a.txt", "", 100, 1700000000000000001, true, 40, 3},
                     {"/docs/b \"quoted\".pdf", "id-7", 2000, -5, false, 60, 0}};
  stamp.files = {FileDigest{100, 1}, FileDigest{24, 2}, FileDigest{16 + 6, 3}, FileDigest{0, 4},
                 FileDigest{12, 5}};
  return stamp;
}

TEST(IndexStamp, ReadsBackWhatItWrote) {
  const IndexStamp stamp = twoDocuments();
  const std::optional<IndexStamp> read = parseIndexStamp(formatIndexStamp(stamp));
  ASSERT_TRUE(read.has_value());
  EXPECT_TRUE(*read == stamp);

  const std::vector<StoredEntryPlace> places = entryPlaces(*read);
  ASSERT_EQ(places.size(), 2u);
  EXPECT_EQ(places[1].recordOffset, 40u);
  EXPECT_EQ(places[1].idxOffset, 8u + 6u);
  EXPECT_EQ(places[1].vecOffset, 12u);
}

// Every cut and every changed byte is refused, never read as a shorter stamp.
TEST(IndexStamp, RefusesEveryTruncationAndEveryFlippedByte) {
  const std::string bytes = formatIndexStamp(twoDocuments());
  for (std::size_t length = 0; length < bytes.size(); ++length) {
    EXPECT_FALSE(parseIndexStamp(bytes.substr(0, length)).has_value()) << "cut at " << length;
  }
  for (std::size_t at = 0; at < bytes.size(); ++at) {
    std::string damaged = bytes;
    damaged[at] = static_cast<char>(damaged[at] ^ 0x20);
    EXPECT_FALSE(parseIndexStamp(damaged).has_value()) << "byte " << at;
  }
  EXPECT_FALSE(parseIndexStamp(bytes + "x").has_value());
}

// Stamps that are whole but do not describe index files this system could write.
TEST(IndexStamp, RefusesDocumentsThatDoNotAddUpToTheFiles) {
  struct Case {
    const char* what;
    void (*change)(IndexStamp&);
    const char* why;
  };
  const char* const kNoMatch = "the stamp does not add up to the index files it names";
  const Case cases[] = {
      {"record file longer", [](IndexStamp& s) { s.files[0].length += 1; }, kNoMatch},
      {"a record missing from .inh", [](IndexStamp& s) { s.files[1].length -= 12; }, kNoMatch},
      {".idx one slot short", [](IndexStamp& s) { s.files[2].length -= 2; }, kNoMatch},
      {".wdx not empty", [](IndexStamp& s) { s.files[3].length = 4; }, kNoMatch},
      {".vec one weight more", [](IndexStamp& s) { s.files[4].length += 4; }, kNoMatch},
      {"a document dropped", [](IndexStamp& s) { s.documents.pop_back(); }, kNoMatch},
      {"more slots than a vector has",
       [](IndexStamp& s) {
         s.documents[0].slotCount = 3250;
         s.files[2].length = 16 + 2 * 3250;
         s.files[4].length = 4 * 3250;
       },
       "the stamp is damaged"},
      {"a record shorter than any record",
       [](IndexStamp& s) {
         s.documents[0].recordLength = 10;
         s.files[0].length = 70;
       },
       "the stamp is damaged"},
  };
  for (const Case& c : cases) {
    IndexStamp stamp = twoDocuments();
    c.change(stamp);
    std::string why;
    EXPECT_FALSE(parseIndexStamp(formatIndexStamp(stamp), &why).has_value()) << c.what;
    EXPECT_EQ(why, c.why) << c.what;
  }
}

TEST(IndexStamp, NamesWhyItRefusesOtherFiles) {
  std::string why;
  EXPECT_FALSE(parseIndexStamp("", &why).has_value());
  EXPECT_EQ(why, "not a stamp file");
  // An index file where the stamp should be.
  EXPECT_FALSE(parseIndexStamp(std::string("\x02\0\0\0\xb1\x0c\0\0", 8) + std::string(40, 'x'),
                               &why)
                   .has_value());
  EXPECT_EQ(why, "not a stamp file");
  std::string damaged = formatIndexStamp(twoDocuments());
  damaged[20] ^= 1;
  EXPECT_FALSE(parseIndexStamp(damaged, &why).has_value());
  EXPECT_EQ(why, "the stamp is damaged");
}

// The file digest reads in chunks; it must equal the digest of the whole text, also
// for a length that is no multiple of the chunk or of the 8-byte word.
TEST(IndexStamp, FileDigestEqualsTheDigestOfTheWholeContent) {
  IndexScratch scratch;
  std::string content;
  for (int i = 0; i < 65536 + 13; ++i) content.push_back(static_cast<char>(i * 7 % 251));
  const std::optional<FileDigest> digest = digestFile(scratch.write("f", content));
  ASSERT_TRUE(digest.has_value());
  EXPECT_EQ(digest->length, content.size());
  EXPECT_EQ(digest->digest, digestUpdate(kDigestStart, content));
  std::string changed = content;
  changed[70000 % changed.size()] ^= 1;
  EXPECT_NE(digestFile(scratch.write("g", changed))->digest, digest->digest);
  EXPECT_FALSE(digestFile(scratch.file("missing")).has_value());
}

}  // namespace
}  // namespace tessaly
