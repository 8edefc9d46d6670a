// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the zip reader: archives from the test writer, intact and damaged, and the caps.
#include "converters/zip/ziparchive.h"

#include <gtest/gtest.h>

#include <functional>

#include "converters/zip/testsupport/zipwriter.h"

namespace tessaly {
namespace {

using testsupport::ZipEntryOptions;
using testsupport::ZipWriter;

// Runs the zip reader against archives built in memory by the test writer and checks contents,
// error codes and message texts. Most tests hold a table of cases and loop over it, with
// SCOPED_TRACE naming the case in a failure. Faults come either from the writer's options or from
// overwriting bytes of a finished archive at fixed header offsets. An archive must be opened
// before it is read, and since it only views its bytes, the string behind it has to stay alive and
// unchanged meanwhile.
const std::string kGerman = "Gr\xC3\xBC\xC3\x9F" "e aus der Stra\xC3\x9F" "e, \xC3\xA4\xC3\xB6\xC3\xBC.";

std::string repeated(std::string_view text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

// Overwrites a little-endian field of the first directory header.
void patchDirectory(std::string& archive, std::size_t fieldOffset, std::uint64_t value, int width) {
  // Takes the first match of the signature in the whole archive, so the entry data in front of the
  // directory must not happen to contain these four bytes.
  const std::size_t header = archive.find("PK\x01\x02");
  // A failed ASSERT leaves only this helper: the test is marked as failed, but the caller goes on
  // with an unpatched archive.
  ASSERT_NE(header, std::string::npos);
  // The lowest byte goes first: 0x00FFFFFF with width 4 is written as FF FF FF 00.
  for (int i = 0; i < width; ++i) archive[header + fieldOffset + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

TEST(ZipArchiveTest, ReadsEveryEntryBackAsWritten) {
  // 37 bytes times 5000 make 185000, enough for deflate to shrink clearly, yet below the 1 MiB
  // from which the ratio cap applies.
  const std::string big = repeated("Zeile mit Text, die sich wiederholt. ", 5000);
  struct Case {
    const char* label;
    bool zip64;
    std::string prefix;
  };
  // The four cases cross zip64 records with data in front. With a stub, the archive no longer
  // starts at byte 0 of the string, and the reads below show that the entries are still found.
  const Case cases[] = {
      {"plain", false, ""},
      {"zip64 records", true, ""},
      {"stub in front", false, "MZ self-extracting stub"},
      {"zip64 with stub", true, "MZ stub"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const std::string bytes = ZipWriter()
                                  .add("mimetype", "application/test", {.deflate = false})
                                  .add("word/document.xml", kGerman)
                                  .add("empty.txt", "")
                                  .add("big.txt", big)
                                  .finish(c.zip64, c.prefix);
    ZipArchive archive;
    // The second open runs only when the first one failed, because the streamed message is
    // evaluated only then.
    ASSERT_TRUE(archive.open(bytes)) << archive.open(bytes).message;
    ASSERT_EQ(archive.entries().size(), 4u);
    EXPECT_EQ(archive.entries()[0].name, "mimetype");
    EXPECT_EQ(archive.entries()[0].method, 0);
    EXPECT_EQ(archive.entries()[3].name, "big.txt");
    EXPECT_EQ(archive.entries()[3].method, 8);
    EXPECT_EQ(archive.entries()[3].size, big.size());
    EXPECT_LT(archive.entries()[3].compressedSize, big.size());

    std::string out;
    ASSERT_TRUE(archive.read("mimetype", out));
    EXPECT_EQ(out, "application/test");
    ASSERT_TRUE(archive.read("word/document.xml", out));
    EXPECT_EQ(out, kGerman);
    ASSERT_TRUE(archive.read("empty.txt", out));
    EXPECT_EQ(out, "");
    ASSERT_TRUE(archive.read("big.txt", out));
    EXPECT_EQ(out, big);
    // The total adds up over all four reads: 16 bytes of mimetype, 32 of kGerman, 0 of the empty
    // entry and 185000 of big.txt, 185048 in all.
    EXPECT_EQ(archive.totalRead(), 16 + kGerman.size() + big.size());
  }
}

TEST(ZipArchiveTest, FindsNamesWithOrWithoutLeadingSlashAndInAnyCase) {
  const std::string bytes = ZipWriter()
                                .add("[Content_Types].xml", "a")
                                .add("/ppt/slides/slide1.xml", "b")
                                .add("dir\\file.xml", "c")
                                .finish();
  ZipArchive archive;
  ASSERT_TRUE(archive.open(bytes));
  // The entry was added with a backslash but is listed with "/", so the queries below use the
  // listed form.
  EXPECT_EQ(archive.entries()[2].name, "dir/file.xml");
  struct Case {
    const char* query;
    const char* exact;      // expected entry of find, nullptr when absent
    const char* anyCase;    // expected entry of findIgnoringCase
  };
  // The leading slash may be on either side: a query with one finds a name stored without it, and
  // the reverse. The rest of the path must match in full, so "file.xml" does not find
  // "dir/file.xml", and an empty query finds nothing.
  const Case cases[] = {
      {"[Content_Types].xml", "[Content_Types].xml", "[Content_Types].xml"},
      {"/[Content_Types].xml", "[Content_Types].xml", "[Content_Types].xml"},
      {"ppt/slides/slide1.xml", "/ppt/slides/slide1.xml", "/ppt/slides/slide1.xml"},
      {"\\ppt/slides/slide1.xml", "/ppt/slides/slide1.xml", "/ppt/slides/slide1.xml"},
      {"[content_types].XML", nullptr, "[Content_Types].xml"},
      {"dir/file.xml", "dir/file.xml", "dir/file.xml"},
      {"file.xml", nullptr, nullptr},
      {"", nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.query);
    const ZipEntry* exact = archive.find(c.query);
    const ZipEntry* anyCase = archive.findIgnoringCase(c.query);
    // An absent entry is turned into "(none)" so that no null pointer is dereferenced, and the
    // std::string on the right makes this a comparison of text, not of pointers.
    EXPECT_EQ(exact ? exact->name.c_str() : "(none)", std::string(c.exact ? c.exact : "(none)"));
    EXPECT_EQ(anyCase ? anyCase->name.c_str() : "(none)", std::string(c.anyCase ? c.anyCase : "(none)"));
  }
  // Filled beforehand so that the last check proves that a failed lookup clears out as well.
  std::string out = "stale";
  const ZipStatus missing = archive.read("nothing.xml", out);
  EXPECT_EQ(missing.code, ZipError::kMissing);
  EXPECT_EQ(missing.message, "the archive has no entry nothing.xml");
  EXPECT_EQ(out, "");
}

TEST(ZipArchiveTest, RefusesBytesThatAreNoArchiveOrLackTheirDirectory) {
  const std::string good = ZipWriter().add("a.xml", repeated("text ", 100)).finish();
  std::string badCount = good;
  // The end record is 22 bytes long without a comment, so 12 bytes before the end is its offset
  // 10, the low byte of the total entry count. Five directory headers would need at least 5 * 46 =
  // 230 bytes, far more than the one header for "a.xml" takes.
  badCount[good.size() - 12] = 5;  // entry count of the end record: 5 instead of 1
  std::string badDirectory = good;
  patchDirectory(badDirectory, 0, 0x12345678, 4);  // signature of the directory header
  struct Case {
    const char* label;
    std::string bytes;
    ZipError code;
    const char* message;
  };
  // Bytes that never were an archive give kNotZip, while the cut archives, which still start with
  // a local header, give kTruncated. In "directory cut away" the last 22 bytes, the end record,
  // are put back, so it still states the size and offset of a directory that is gone.
  const Case cases[] = {
      {"empty", "", ZipError::kNotZip, "not a zip archive"},
      {"text", repeated("plain text, no archive at all\n", 10), ZipError::kNotZip, "not a zip archive"},
      {"compound file", std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + std::string(600, '\0'),
       ZipError::kNotZip, "not a zip archive"},
      {"first half only", good.substr(0, good.size() / 2), ZipError::kTruncated,
       "the archive is cut short: it has no directory"},
      {"end record cut", good.substr(0, good.size() - 3), ZipError::kTruncated,
       "the archive is cut short: it has no directory"},
      {"directory cut away", good.substr(0, good.find("PK\x01\x02")) + good.substr(good.size() - 22),
       ZipError::kTruncated, "the archive's directory lies beyond its end"},
      {"entry count too high", badCount, ZipError::kCorrupt,
       "the archive's directory is smaller than its entry count says"},
      {"damaged directory header", badDirectory, ZipError::kCorrupt, "directory entry 1 is damaged"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    ZipArchive archive;
    const ZipStatus status = archive.open(c.bytes);
    EXPECT_EQ(status.code, c.code);
    EXPECT_EQ(status.message, c.message);
    EXPECT_TRUE(archive.entries().empty());
  }
}

TEST(ZipArchiveTest, ReportsWhatIsWrongWithAnEntry) {
  const std::string text = repeated("Ein Absatz mit Umlauten: \xC3\xA4\xC3\xB6\xC3\xBC. ", 50);
  // Raw deflate data made apart from the writer, so that one case can cut the stream in half
  // before it is packed.
  const std::string deflated = testsupport::deflateRaw(text);
  struct Case {
    const char* label;
    std::function<std::string()> archive;
    ZipError code;
    const char* message;
  };
  // The text is 33 * 50 = 1650 bytes, so a declared size of 1660 makes the data too short and one
  // of 100 too long. The lambdas capture text and deflated by reference and run in the loop below,
  // while both still exist.
  const Case cases[] = {
      {"CRC mismatch", [&] { return ZipWriter().add("word/document.xml", text, {.crc32 = 0x1234}).finish(); },
       ZipError::kCorrupt, "entry word/document.xml: CRC mismatch"},
      {"stored CRC mismatch",
       [&] { return ZipWriter().add("word/document.xml", text, {.deflate = false, .crc32 = 7}).finish(); },
       ZipError::kCorrupt, "entry word/document.xml: CRC mismatch"},
      {"encrypted", [&] { return ZipWriter().add("content.xml", text, {.encryptedFlag = true}).finish(); },
       ZipError::kEncrypted, "entry content.xml: the entry is encrypted"},
      {"bzip2 method", [&] { return ZipWriter().add("a.xml", text, {.method = 12}).finish(); },
       ZipError::kUnsupported, "entry a.xml: compression method 12 is not supported"},
      {"size too large in directory",
       [&] { return ZipWriter().add("a.xml", text, {.declaredSize = text.size() + 10}).finish(); },
       ZipError::kCorrupt, "entry a.xml: the data is shorter than the directory says"},
      {"size too small in directory",
       [&] { return ZipWriter().add("a.xml", text, {.declaredSize = 100}).finish(); }, ZipError::kCorrupt,
       "entry a.xml: the data is longer than the directory says"},
      {"stored sizes differ",
       [&] { return ZipWriter().add("a.xml", text, {.deflate = false, .declaredSize = 3}).finish(); },
       ZipError::kCorrupt, "entry a.xml: stored size and size differ"},
      {"garbage as deflate data",
       [&] {
         // The bytes are packed as they are but labelled deflate. The first byte 0xFF sets the
         // block type bits to 11, which deflate reserves, so decoding fails at the first block.
         return ZipWriter().add("a.xml", std::string(64, '\xFF'), {.deflate = false, .method = 8}).finish();
       },
       ZipError::kCorrupt, "entry a.xml: damaged compressed data"},
      {"deflate stream cut short",
       [&] {
         // The declared size is that of the whole text, which leaves the cut stream as the fault
         // to report.
         return ZipWriter()
             .add("a.xml", deflated.substr(0, deflated.size() / 2),
                  {.deflate = false, .method = 8, .declaredSize = text.size()})
             .finish();
       },
       ZipError::kTruncated, "entry a.xml: the compressed data ends early"},
      {"local header beyond the end",
       [&] {
         std::string bytes = ZipWriter().add("a.xml", text).finish();
         // Offset 42 of a directory header holds the local header's offset. The value is far
         // beyond this small archive but is not 0xFFFFFFFF, which would refer to a zip64 field
         // instead.
         patchDirectory(bytes, 42, 0x00FFFFFF, 4);
         return bytes;
       },
       ZipError::kTruncated, "entry a.xml: the data lies beyond the archive's end"},
      {"compressed size beyond the end",
       [&] {
         std::string bytes = ZipWriter().add("a.xml", text).finish();
         // Offset 20 of a directory header is the compressed size; the local header's position
         // stays valid, only the data would run past the end.
         patchDirectory(bytes, 20, 0x00FFFFFF, 4);
         return bytes;
       },
       ZipError::kTruncated, "entry a.xml: the data lies beyond the archive's end"},
      {"local header damaged",
       [&] {
         std::string bytes = ZipWriter().add("a.xml", text).finish();
         // The only entry's local header starts at byte 0, so this spoils its signature and leaves
         // the directory intact.
         bytes[0] = 'X';
         return bytes;
       },
       ZipError::kCorrupt, "entry a.xml: damaged local header"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const std::string bytes = c.archive();
    ZipArchive archive;
    // Opening must succeed in all these cases: the faults concern a single entry and are reported
    // only when it is read.
    ASSERT_TRUE(archive.open(bytes));
    std::string out = "stale";
    const ZipStatus status = archive.read(archive.entries().front(), out);
    EXPECT_EQ(status.code, c.code);
    EXPECT_EQ(status.message, c.message);
    EXPECT_EQ(out, "");
  }
}

TEST(ZipArchiveTest, StopsZipBombsAtTheirCaps) {
  // 8 MiB is past the 1 MiB from which the ratio is checked but well below the default size caps,
  // so the ratio is the cap that stops it.
  const std::string zeros(8u << 20, '\0');  // deflates at far more than 1000 to 1
  // Exactly 1000 bytes: one more than the entry cap of 999. Under the total cap of 1500 the first
  // read fits, and the second would bring the sum to 2000.
  const std::string text = repeated("abcdefghij", 100);
  struct Case {
    const char* label;
    std::function<std::string()> archive;
    ZipLimits limits;
    int readsBefore;  // entries read successfully before the one that must fail
    ZipError code;
    const char* message;
  };
  const Case cases[] = {
      {"ratio", [&] { return ZipWriter().add("bomb.xml", zeros).finish(); }, {}, 0, ZipError::kTooLarge,
       "entry bomb.xml: compression ratio above the limit"},
      {"ratio hidden behind a small declared size",
       [&] { return ZipWriter().add("bomb.xml", zeros, {.declaredSize = 100}).finish(); }, {}, 0,
       ZipError::kCorrupt, "entry bomb.xml: the data is longer than the directory says"},
      {"entry size", [&] { return ZipWriter().add("a.xml", text).finish(); }, {.maxEntrySize = 999}, 0,
       ZipError::kTooLarge, "entry a.xml: 1000 bytes, more than the limit of 999"},
      {"total size", [&] { return ZipWriter().add("a.xml", text).add("b.xml", text).finish(); },
       {.maxTotalSize = 1500}, 1, ZipError::kTooLarge, "entry b.xml: the archive's inflated size passes the limit"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const std::string bytes = c.archive();
    ZipArchive archive(c.limits);
    ASSERT_TRUE(archive.open(bytes));
    std::string out;
    for (int i = 0; i < c.readsBefore; ++i) ASSERT_TRUE(archive.read(archive.entries()[i], out));
    // readsBefore is also the index of the entry that must fail, as the loop has read the ones in
    // front of it.
    const ZipStatus status = archive.read(archive.entries()[c.readsBefore], out);
    EXPECT_EQ(status.code, c.code);
    EXPECT_EQ(status.message, c.message);
    EXPECT_EQ(out, "");
  }
}

// Found by zip_fuzz: the locator's record offset plus the record's size wrapped around.
TEST(ZipArchiveTest, ReadsAZip64ArchiveWhoseLocatorPointsPastTheEnd) {
  const std::string text = repeated("zip64 ", 20);
  // A zip64 end record has at least 56 bytes, so the first offset, 2^64 - 16, wraps to 40 when
  // that is added and looks as if it were inside the archive. The second does not wrap but lies
  // far past the end.
  for (const std::uint64_t offset : {0xFFFFFFFFFFFFFFF0ull, 0x7FFFFFFFull}) {
    std::string bytes = ZipWriter().add("a.txt", text).finish(true);
    // The locator (20 bytes) stands directly before the end record (22 bytes). Its signature is
    // checked before the patch, so a changed layout fails here and not in a confusing way later.
    const std::size_t locator = bytes.size() - 22 - 20;
    ASSERT_EQ(bytes.compare(locator, 4, "PK\x06\x07"), 0);
    // Bytes 8 to 15 of the locator hold the offset of the zip64 end record, low byte first.
    for (int i = 0; i < 8; ++i) bytes[locator + 8 + i] = static_cast<char>((offset >> (8 * i)) & 0xFF);
    ZipArchive archive;
    ASSERT_TRUE(archive.open(bytes)) << archive.open(bytes).message;
    std::string out;
    ASSERT_TRUE(archive.read("a.txt", out));
    EXPECT_EQ(out, text);
  }
}

TEST(ZipArchiveTest, RefusesMoreEntriesThanTheLimit) {
  const std::string bytes = ZipWriter().add("a", "1").add("b", "2").add("c", "3").finish();
  ZipArchive archive({.maxEntries = 2});
  const ZipStatus status = archive.open(bytes);
  EXPECT_EQ(status.code, ZipError::kTooLarge);
  EXPECT_EQ(status.message, "the archive has 3 entries, more than the limit of 2");
  // The same bytes open with a limit of 3, so the cap is inclusive: only a count above it is
  // refused.
  ZipArchive enough({.maxEntries = 3});
  EXPECT_TRUE(enough.open(bytes));
}

}  // namespace
}  // namespace tessaly
