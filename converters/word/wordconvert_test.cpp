// SPDX-License-Identifier: GPL-3.0-or-later
// Word 97-2003 conversion on built documents: pieces, fields, stories, refusals and
// damaged files.
#include "converters/word/wordconvert.h"

#include <gtest/gtest.h>

#include <random>

#include "converters/word/testsupport/docbuilder.h"

namespace tessaly {
namespace {

using testing::BuiltDoc;
using testing::DocPiece;
using testing::DocPlan;
using testing::buildWordDocument;
using testing::widen;

using Paragraphs = std::vector<std::string>;

// These tests build Word files in memory from a plan of text pieces, convert them and compare the
// status, message and paragraphs. The first group feeds well-formed documents and checks how text,
// fields, breaks and stories come out. The second overwrites 32-bit fields of a good file at
// computed offsets, or feeds other formats, and expects a refusal that gives a reason. A byte
// source that counts what is read shows that a bad header or directory is refused early. The last
// test cuts and scrambles a file and mainly asks that conversion returns.
Conversion convert(const std::vector<std::uint8_t>& bytes) { return convertWordDocument(bytes); }

// Stores v with its low byte first, the order compound files and Word structures use: 0x00060005
// becomes 05 00 06 00. Nothing checks the range, so at + 3 must lie inside b.
void put32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// One 8-bit piece with two paragraphs, the baseline that other tests alter in a single respect, so
// a changed result can be traced to that one change.
DocPlan simplePlan() {
  DocPlan plan;
  plan.pieces = {{widen("Erster Absatz.\rZweiter Absatz.\r"), true}};
  return plan;
}

TEST(WordConvertTest, JoinsPiecesStoredOutOfOrderIn8And16BitText) {
  // A document edited and fast-saved: the text lies in five pieces, their bytes in
  // reverse order, mixing Windows-1252 and UTF-16 pieces; a paragraph spans pieces.
  DocPlan plan;
  // Literals such as "\xDF" "e" are split because a hex escape takes in every hex digit after it;
  // unsplit, the e would become part of the character's number. The flag after each text is true
  // for 8-bit pieces and false for UTF-16 ones.
  plan.pieces = {
      {widen("Gr\xFC\xDF" "e aus "), true},
      {u"K\u00F6ln \u201Eam Rhein\u201C \u2013 ", false},
      {widen("Preis 5 \x80.\r"), true},
      {u"Stra\u00DFe der \uFB01nsteren Gassen\u2026\r", false},
      {widen("Ende.\r"), true},
  };
  Conversion result = convert(buildWordDocument(plan).bytes);
  ASSERT_EQ(result.status, ConversionStatus::Converted) << result.message;
  // Characters outside Latin-1 are spelled out: 0x80 is the euro sign in Windows-1252 and becomes
  // EUR, the low and high quotes become plain ones, the dash a hyphen, the fi ligature two letters
  // and the ellipsis three dots.
  EXPECT_EQ(result.paragraphs, (Paragraphs{"Gr\xFC\xDF" "e aus K\xF6ln \"am Rhein\" - Preis 5 EUR.",
                                           "Stra\xDF" "e der finsteren Gassen...", "Ende."}));
}

TEST(WordConvertTest, KeepsFieldResultsAndSkipsFieldCodes) {
  DocPlan plan;
  // In Word text 0x13 opens a field, 0x14 separates its code from its result and 0x15 closes it.
  // PAGE in the second paragraph has no separator and so leaves no text. In the third, the inner
  // PAGE result 1 lies within the code of IF and is dropped with it, while the REF result lies
  // within the result of IF and is kept.
  plan.pieces = {{u"Datum: \x13 DATE \\@ \"d.M.yyyy\" \x14" u"3.5.2024\x15 heute.\r"
                  u"Seite \x13PAGE\x15 ohne Ergebnis.\r"
                  u"Au\u00DFen \x13 IF \x13 PAGE \x14" u"1\x15 = 1 \x14innen \x13REF x\x14" u"verschachtelt\x15\x15 fertig.\r",
                  false}};
  Conversion result = convert(buildWordDocument(plan).bytes);
  ASSERT_EQ(result.status, ConversionStatus::Converted) << result.message;
  EXPECT_EQ(result.paragraphs, (Paragraphs{"Datum: 3.5.2024 heute.", "Seite ohne Ergebnis.",
                                           "Au\xDF" "en innen verschachtelt fertig."}));
}

TEST(WordConvertTest, CellsBreaksAndControlCharactersBecomeParagraphsOrSpaces) {
  DocPlan plan;
  // The cell mark 0x07, the page break 0x0C and the column break 0x0E end a paragraph, and the
  // empty cell between two marks yields none. The line break 0x0B and the tab become spaces, the
  // optional hyphen 0x1F vanishes, the non-breaking hyphen 0x1E becomes a plain one, and the
  // object marks 0x01 and 0x08 leave nothing.
  plan.pieces = {{widen("Zelle eins\x07Zelle zwei\x07\x07Seite\x0C" "neu\x0Ezeile\x0Bumbruch\ttab "
                        "Silben\x1Ftren\x1Enung\x01\x08 Bild\r"),
                  true}};
  Conversion result = convert(buildWordDocument(plan).bytes);
  ASSERT_EQ(result.status, ConversionStatus::Converted) << result.message;
  EXPECT_EQ(result.paragraphs, (Paragraphs{"Zelle eins", "Zelle zwei", "Seite", "neu",
                                           "zeile umbruch tab Silbentren-nung Bild"}));
}

TEST(WordConvertTest, FootnotesThenHeadersOnceWithoutPageNumbers) {
  DocPlan plan;
  const std::u16string main = u"Haupttext mit Fu\u00DFnote\x02.\r";
  const std::u16string footnotes = u"\x02 Die Fu\u00DFnote.\r";
  // The separator marks 0x03 and 0x04 and the empty line give no paragraph. "Seite 7" and "12"
  // count as page numbers, and the second Kopfzeile repeats the first, so one header paragraph is
  // left of the whole story.
  const std::u16string headers = u"\x03\r\x04\rKopfzeile\rSeite \x13 PAGE \x14" u"7\x15\rKopfzeile\r12\r\r";
  plan.pieces = {{main, false}, {footnotes, false}, {headers, false}};
  // Stories are told apart by these character counts alone, laid end to end in the one text the
  // pieces form. A count that did not match its string would move the start of each story after
  // it.
  plan.mainLength = static_cast<std::int32_t>(main.size());
  plan.footnoteLength = static_cast<std::int32_t>(footnotes.size());
  plan.headerLength = static_cast<std::int32_t>(headers.size());
  Conversion result = convert(buildWordDocument(plan).bytes);
  ASSERT_EQ(result.status, ConversionStatus::Converted) << result.message;
  EXPECT_EQ(result.paragraphs, (Paragraphs{"Haupttext mit Fu\xDFnote.", "Die Fu\xDFnote.", "Kopfzeile"}));
}

TEST(WordConvertTest, ReadsThePieceTableFromEitherTableStream) {
  for (bool tableOne : {true, false}) {
    DocPlan plan = simplePlan();
    plan.tableOne = tableOne;
    Conversion result = convert(buildWordDocument(plan).bytes);
    ASSERT_EQ(result.status, ConversionStatus::Converted) << result.message;
    EXPECT_EQ(result.paragraphs, (Paragraphs{"Erster Absatz.", "Zweiter Absatz."}));
  }
}

TEST(WordConvertTest, RefusesEncryptedOlderAndOtherFormatsWithAReason) {
  DocPlan encrypted = simplePlan();
  encrypted.encrypted = true;
  DocPlan word95 = simplePlan();
  // 104 is below the first version accepted as Word 97, so the refusal comes from the version
  // check, which runs before the encryption check.
  word95.version = 104;

  struct RefusalCase {
    const char* name;
    std::vector<std::uint8_t> bytes;
    ConversionStatus status;
    const char* messagePart;
  };
  auto text = [](const std::string& s) { return std::vector<std::uint8_t>(s.begin(), s.end()); };
  // The word2 sample gives its length of 6 because a plain literal would end at its first zero
  // byte. Each sample is matched on a part of the message, which shows that the right reason was
  // found and not just some refusal.
  const RefusalCase cases[] = {
      {"encrypted", buildWordDocument(encrypted).bytes, ConversionStatus::Encrypted, "password"},
      {"word95", buildWordDocument(word95).bytes, ConversionStatus::Unreadable, "Word 6.0/95"},
      {"word2", text(std::string("\xDB\xA5\x2D\x00\x00\x00", 6) + std::string(200, 'x')), ConversionStatus::Unreadable, "Word 2.0"},
      {"rtf", text("{\\rtf1\\ansi Hallo}"), ConversionStatus::Unreadable, "RTF"},
      {"docx", text(std::string("PK\x03\x04", 4) + "rest"), ConversionStatus::Unreadable, "docx"},
      {"empty", {}, ConversionStatus::Unreadable, "empty"},
      {"text", text("Nur ein Text."), ConversionStatus::Unreadable, "not a Word document"},
  };
  for (const RefusalCase& c : cases) {
    Conversion result = convert(c.bytes);
    EXPECT_EQ(result.status, c.status) << c.name;
    EXPECT_NE(result.message.find(c.messagePart), std::string::npos) << c.name << ": " << result.message;
    EXPECT_TRUE(result.paragraphs.empty()) << c.name;
  }
}

TEST(WordConvertTest, DamagedContainersAndTablesAreUnreadable) {
  DocPlan plan = simplePlan();
  const BuiltDoc good = buildWordDocument(plan);
  // The header fills the first 512 bytes, so sector n starts at (n + 1) * 512: sector 0 at 512,
  // sector 3 at 2048. A FAT entry takes four bytes, which fatEntry uses to find the link that
  // follows a given sector.
  auto sectorOffset = [](std::uint32_t sector) { return (std::size_t{sector} + 1) * 512; };
  auto fatEntry = [&](std::uint32_t sector) { return sectorOffset(good.fatSector) + sector * 4; };
  const std::size_t firstWordSector = good.wordDocumentFirstSector;
  // The 5 skips the type byte and the four length bytes ahead of the piece table, so clx points at
  // the first character position. With one piece, two 4-byte positions come before the descriptor,
  // and clx + 4 + 4 + 2 reaches the text offset after the descriptor's first two bytes.
  const std::size_t clx = sectorOffset(good.tableFirstSector) + good.clxOffsetInTable + 5;

  struct DamageCase {
    const char* name;
    std::size_t offset;
    std::uint32_t value;
  };
  // Each write covers four bytes, so neighbouring 16-bit fields must be supplied too. At 0x1C the
  // sum 0x000DFFFE stores FE FF 0D 00, which keeps the byte-order mark and sets the sector shift
  // to 13. The piece table's offset and length sit at 0x9A + 33 * 8 = 418 and at 422 in the
  // WordDocument stream.
  const DamageCase cases[] = {
      {"stream chain loops", fatEntry(good.wordDocumentFirstSector), good.wordDocumentFirstSector},
      {"stream chain leaves the file", fatEntry(good.wordDocumentFirstSector), 0x00FFFFF0},
      {"stream chain ends early", fatEntry(good.wordDocumentFirstSector), 0xFFFFFFFE},
      {"directory chain loops", fatEntry(good.directorySector), good.directorySector},
      {"directory sector out of range", 0x30, 0x7FFFFFF0},
      {"FAT sector out of range", 0x4C, 0x00FFFFFF},
      {"too many FAT sectors", 0x2C, 0x00FFFFFF},
      {"stream size past the file", sectorOffset(good.directorySector) + 128 + 0x78, 0x7FFFFFFF},
      {"sector size", 0x1C, 0x000CFFFE + 0x10000},
      {"piece table outside the table stream", sectorOffset(firstWordSector) + 0x9A + 33 * 8, 0x00FFFFFF},
      {"piece table length", sectorOffset(firstWordSector) + 0x9A + 33 * 8 + 4, 0x00FFFFFF},
      {"piece text past the stream", clx + 4 + 4 + 2, 0x000FFFFF},
      {"piece positions out of order", clx + 4, 0x00FFFFFF},
      {"negative text length", sectorOffset(firstWordSector) + 0x4C, 0xFFFFFFF0},
      {"Word identifier", sectorOffset(firstWordSector), 0x00C10000},
  };
  for (const DamageCase& c : cases) {
    // A fresh copy for each case keeps one damage from hiding the effect of the next.
    std::vector<std::uint8_t> bytes = good.bytes;
    put32(bytes, c.offset, c.value);
    Conversion result = convert(bytes);
    EXPECT_EQ(result.status, ConversionStatus::Unreadable) << c.name;
    EXPECT_FALSE(result.message.empty()) << c.name;
  }
}

// A document of size bytes of which the first ones are given and the rest read as zeros,
// without being held; counts the bytes a reader asks for.
class CountingSource : public ByteSource {
 public:
  CountingSource(std::vector<std::uint8_t> start, std::uint64_t size) : start_(std::move(start)), size_(size) {}
  std::uint64_t size() const override { return size_; }
  bool read(std::uint64_t offset, std::span<std::uint8_t> into) const override {
    // The offset is compared first so that size_ - offset cannot wrap below zero. A range that
    // ends past the file is refused whole, and refused reads are not counted.
    if (offset > size_ || into.size() > size_ - offset) return false;
    for (std::size_t i = 0; i < into.size(); ++i) into[i] = offset + i < start_.size() ? start_[offset + i] : 0;
    bytesRead += into.size();
    return true;
  }
  // Mutable because read() is const in the interface and still has to add to the count.
  mutable std::uint64_t bytesRead = 0;

 private:
  std::vector<std::uint8_t> start_;
  std::uint64_t size_;
};

TEST(WordConvertTest, AHugeFileWithADamagedHeaderOrDirectoryIsRefusedBeforeItsStreamsAreRead) {
  const BuiltDoc good = buildWordDocument(simplePlan());
  // The 64-bit operand matters: 2 << 30 does not fit a 32-bit int. The size is far beyond the
  // bytes supplied, so size fields are checked against a file that really could hold a lot.
  const std::uint64_t twoGigabytes = std::uint64_t{2} << 30;
  // Counts from byte 512, where sector 0 begins, and so takes the FAT to be the first sector of
  // the built file.
  auto fatEntry = [](std::uint32_t sector) { return std::size_t{512} + sector * 4; };
  struct HugeCase {
    const char* name;
    std::size_t offset;
    std::uint32_t value;
    const char* messagePart;
  };
  const HugeCase cases[] = {
      {"sector size", 0x1E, 0x00060005, "damaged compound file header"},
      {"FAT larger than the file", 0x2C, 0x7FFFFFFF, "FAT size does not fit the file"},
      {"DIFAT larger than the file", 0x48, 0x7FFFFFFF, "FAT size does not fit the file"},
      {"directory outside the file", 0x30, 0x7FFFFFF0, "directory outside the file"},
      {"mini FAT outside the file", 0x40, 0x7FFFFFFF, "mini FAT outside the file"},
      {"FAT sector outside the file", 0x4C, 0x7FFFFFF0, "FAT sector out of range"},
      {"directory chain loops", fatEntry(good.directorySector), good.directorySector, "damaged directory chain"},
  };
  for (const HugeCase& c : cases) {
    std::vector<std::uint8_t> bytes = good.bytes;
    put32(bytes, c.offset, c.value);
    CountingSource source(bytes, twoGigabytes);
    ParagraphList paragraphs;
    ConversionOutcome outcome = convertWordSource(source, paragraphs);
    EXPECT_EQ(outcome.status, ConversionStatus::Unreadable) << c.name;
    EXPECT_NE(outcome.message.find(c.messagePart), std::string::npos) << c.name << ": " << outcome.message;
    // The header, one FAT sector and the directory at most.
    EXPECT_LE(source.bytesRead, 4096u) << c.name;
    EXPECT_TRUE(paragraphs.paragraphs.empty()) << c.name;
  }
}

TEST(WordConvertTest, ReadsADocumentThroughRangeReadsAsFromMemory) {
  const BuiltDoc doc = buildWordDocument(simplePlan());
  CountingSource source(doc.bytes, doc.bytes.size());
  ParagraphList paragraphs;
  ConversionOutcome outcome = convertWordSource(source, paragraphs);
  ASSERT_EQ(outcome.status, ConversionStatus::Converted) << outcome.message;
  EXPECT_EQ(paragraphs.paragraphs, convert(doc.bytes).paragraphs);
  // The comparison above would also hold if both ways failed alike, so the expected text is
  // checked as well.
  EXPECT_EQ(paragraphs.paragraphs, (Paragraphs{"Erster Absatz.", "Zweiter Absatz."}));
}

TEST(WordConvertTest, TruncatedAndScrambledFilesNeverCrash) {
  DocPlan plan;
  plan.pieces = {{widen("Ein Satz.\r"), true}, {u"Zweiter \u00C4 Satz.\r", false}};
  const std::vector<std::uint8_t> good = buildWordDocument(plan).bytes;
  // A step of 97 shares no factor with 512, so the cuts fall at changing places within the
  // sectors, starting with an empty file. A cut may still convert or be unreadable, but it must
  // not be taken for a password-protected document.
  for (std::size_t length = 0; length < good.size(); length += 97) {
    std::vector<std::uint8_t> cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(length));
    EXPECT_NE(convert(cut).status, ConversionStatus::Encrypted) << length;
  }
  // The fixed seed gives the same damage on each run, so a failing round can be repeated.
  std::mt19937 random(20240501);
  int converted = 0;
  for (int round = 0; round < 300; ++round) {
    std::vector<std::uint8_t> bytes = good;
    // Up to eight bytes change per round, since a position may be drawn twice. No status is
    // expected of a single round, because the damage may hit text, padding or structure.
    for (int flips = 0; flips < 8; ++flips) bytes[random() % bytes.size()] = static_cast<std::uint8_t>(random());
    converted += convert(bytes).status == ConversionStatus::Converted ? 1 : 0;
  }
  // Most flips land in padding: the file still converts, which shows the reader does
  // not give up on harmless damage.
  EXPECT_GT(converted, 0);
}

}  // namespace
}  // namespace tessaly
