// SPDX-License-Identifier: GPL-3.0-or-later
// Content identification: signatures, text that merely resembles one, zip and compound
// file directories (whole, damaged, looping), and the file reader against the memory one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/testsupport/scratchfolder.h"
#include "textextract/filetype.h"
#include "textextract/testsupport/containerbytes.h"

namespace tessaly {
namespace {

using namespace std::string_literals;
using testing::compoundFile;
using testing::storedZip;
using testing::ZipEntry;

struct ContentCase {
  const char* what;
  std::string bytes;
  FileType expected;
};

std::string padded(std::string bytes, std::size_t size = 64) {
  bytes.resize(std::max(size, bytes.size()), '\x01');
  return bytes;
}

std::string littleEndian32(std::uint32_t value) {
  std::string out;
  testing::putLe(out, value, 4);
  return out;
}

TEST(IdentifyBytes, NamesTheFormatOfItsSignature) {
  std::string windowsProgram = padded("MZ"s, 256);
  windowsProgram.replace(60, 4, littleEndian32(128));
  windowsProgram.replace(128, 4, "PE\0\0"s);
  const ContentCase cases[] = {
      {"pdf", "%PDF-1.7\n%\xE2\xE3\xCF\xD3\n1 0 obj", FileType::Pdf},
      {"rtf", "{\\rtf1\\ansi\\deff0 Hallo}", FileType::Rtf},
      {"postscript", "%!PS-Adobe-3.0\n%%Title: x\n", FileType::PostScript},
      {"png", padded("\x89PNG\r\n\x1a\n"s), FileType::Png},
      {"jpeg", padded("\xFF\xD8\xFF\xE0\0\x10JFIF"s), FileType::Jpeg},
      {"gif", padded("GIF89a\x10\0\x10\0"s), FileType::Gif},
      {"webp", padded("RIFF\x24\0\0\0WEBPVP8 "s), FileType::WebP},
      {"tiff little endian", padded("II*\0\x08\0\0\0"s), FileType::Tiff},
      {"tiff big endian", padded("MM\0*\0\0\0\x08"s), FileType::Tiff},
      {"bmp", padded("BM\x46\0\0\0\0\0\0\0\x36\0\0\0\x28\0\0\0"s), FileType::Bmp},
      {"icon", padded("\0\0\1\0\1\0\x10\x10"s), FileType::Icon},
      {"heif", padded("\0\0\0\x18" "ftypheic\0\0\0\0"s), FileType::Heif},
      {"mp3 with tag", padded("ID3\x03\0\0\0\0\x10\0"s), FileType::Mp3},
      {"mp3 frame", padded("\xFF\xFB\x90\x64"s), FileType::Mp3},
      {"ogg", padded("OggS\0\x02"s), FileType::Ogg},
      {"flac", padded("fLaC\0\0\0\x22\x10\0"s), FileType::Flac},
      {"wav", padded("RIFF\x24\0\0\0WAVEfmt "s), FileType::Wave},
      {"avi", padded("RIFF\x24\0\0\0" "AVI LIST"s), FileType::Avi},
      {"mp4", padded("\0\0\0\x20" "ftypisom\0\0\x02\0"s), FileType::Mp4},
      {"matroska", padded("\x1A\x45\xDF\xA3\x9F\x42\x86\x81"s), FileType::Matroska},
      {"gzip", padded("\x1F\x8B\x08\0"s), FileType::Gzip},
      {"bzip2", padded("BZh91AY&SY\x12"s), FileType::Bzip2},
      {"xz", padded("\xFD" "7zXZ\0\0\x04"s), FileType::Xz},
      {"zstandard", padded("\x28\xB5\x2F\xFD\x24"s), FileType::Zstandard},
      {"7z", padded("7z\xBC\xAF\x27\x1C\0\x04"s), FileType::SevenZip},
      {"rar", padded("Rar!\x1A\x07\x01\0"s), FileType::Rar},
      {"elf", padded("\x7F" "ELF\x02\x01\x01"s), FileType::Elf},
      {"windows program", windowsProgram, FileType::WindowsExecutable},
      {"sqlite", padded("SQLite format 3\0\x10\0"s), FileType::Sqlite},
      {"html doctype after BOM and blanks", "\xEF\xBB\xBF \r\n<!DOCTYPE HTML><p>x", FileType::Html},
      {"html element", "<Html><body>Hallo</body></html>", FileType::Html},
      {"xml", "\n<?xml version=\"1.0\"?><a/>", FileType::Xml},
  };
  for (const ContentCase& c : cases) {
    EXPECT_EQ(identifyBytes(c.bytes), c.expected) << c.what;
  }
}

// Notes that begin like a signature made of letters stay text: the extension decides.
TEST(IdentifyBytes, LeavesTextThatResemblesASignatureUnknown) {
  const ContentCase cases[] = {
      {"empty", "", FileType::Unknown},
      {"plain text", "Grüße aus München.\nZweite Zeile.\n", FileType::Unknown},
      {"BM at the start", "BMW und Mercedes im Vergleich: ein Bericht über Autos.", FileType::Unknown},
      {"GIF at the start", "GIF89a is the image format of 1989.\n", FileType::Unknown},
      {"MZ at the start", padded("MZ is a note about old DOS programs, nothing more.", 200),
       FileType::Unknown},
      {"ID3 at the start", "ID3 tags hold an MP3's title and artist.\n", FileType::Unknown},
      {"fLaC at the start", "fLaC streams begin so.\n", FileType::Unknown},
      {"ftyp in a note", "Box ftyp heads an MP4 file.\n", FileType::Unknown},
      {"pdf header quoted in a note", "The header %PDF-1.4 opens each PDF.\nEnd.\n",
       FileType::Unknown},
      {"pdf header beyond the first kilobyte", std::string(1100, ' ') + "%PDF-1.4\n%%EOF\n",
       FileType::Unknown},
      {"markup after other text", "Text first, then <html>", FileType::Unknown},
      {"mail", "From: a@example.org\nSubject: Hallo\n\nText\n", FileType::Unknown},
      {"zip signature without a directory", "PK\3\4 and nothing after it", FileType::Unknown},
  };
  for (const ContentCase& c : cases) {
    EXPECT_EQ(identifyBytes(c.bytes), c.expected) << c.what;
  }
}

TEST(IdentifyBytes, FindsAPdfHeaderAfterAPreambleWhenTheFileEndsLikeAPdf) {
  const std::string preamble = "Received: from mail\r\n\r\n";
  EXPECT_EQ(identifyBytes(preamble + "%PDF-1.4\n1 0 obj\nendobj\n%%EOF\n"), FileType::Pdf);
  EXPECT_EQ(identifyBytes(preamble + "%PDF-1.4\n1 0 obj\nendobj\n"), FileType::Unknown);
}

TEST(IdentifyBytes, TellsZipPackagesByTheirDirectoryAndMimetype) {
  const std::string contentTypes = "[Content_Types].xml";
  const std::string odf = "application/vnd.oasis.opendocument.";
  const ContentCase cases[] = {
      {"docx", storedZip({{contentTypes, "<Types/>"}, {"_rels/.rels", ""}, {"word/document.xml", ""}}),
       FileType::WordDocx},
      {"xlsx", storedZip({{contentTypes, ""}, {"xl/workbook.xml", ""}}), FileType::ExcelXlsx},
      {"pptx", storedZip({{contentTypes, ""}, {"ppt/presentation.xml", ""}}),
       FileType::PowerPointPptx},
      {"docx with its types listed last", storedZip({{"word/document.xml", ""}, {contentTypes, ""}}),
       FileType::WordDocx},
      {"package without an Office part", storedZip({{contentTypes, ""}, {"Documents/1.fdoc", ""}}),
       FileType::ZipArchive},
      {"word folder without content types", storedZip({{"word/document.xml", ""}}),
       FileType::ZipArchive},
      {"odt", storedZip({{"mimetype", odf + "text"}, {"content.xml", ""}}), FileType::OdfText},
      {"ott", storedZip({{"mimetype", odf + "text-template"}}), FileType::OdfText},
      {"ods", storedZip({{"mimetype", odf + "spreadsheet"}}), FileType::OdfSpreadsheet},
      {"ots", storedZip({{"mimetype", odf + "spreadsheet-template"}}), FileType::OdfSpreadsheet},
      {"odp", storedZip({{"mimetype", odf + "presentation"}}), FileType::OdfPresentation},
      {"otp", storedZip({{"mimetype", odf + "presentation-template"}}), FileType::OdfPresentation},
      {"odg", storedZip({{"mimetype", odf + "graphics"}}), FileType::OdfOther},
      {"epub", storedZip({{"mimetype", "application/epub+zip"}, {"META-INF/container.xml", ""}}),
       FileType::Epub},
      {"mimetype with a line feed", storedZip({{"mimetype", odf + "text\n"}}), FileType::OdfText},
      {"mimetype not first", storedZip({{"content.xml", ""}, {"mimetype", odf + "text"}}),
       FileType::OdfText},
      {"other mimetype", storedZip({{"mimetype", "application/x-krita"}}), FileType::ZipArchive},
      {"plain zip", storedZip({{"photo.jpg", "\xFF\xD8\xFF"}, {"notes.txt", "Hallo"}}),
       FileType::ZipArchive},
      {"empty zip", storedZip({}), FileType::ZipArchive},
      {"zip with a comment", storedZip({{contentTypes, ""}, {"ppt/a.xml", ""}}, "a comment PK\5\6"),
       FileType::PowerPointPptx},
  };
  for (const ContentCase& c : cases) {
    EXPECT_EQ(identifyBytes(c.bytes), c.expected) << c.what;
  }
}

TEST(IdentifyBytes, ReadsADamagedZipOnlyAsFarAsItHolds) {
  const std::string docx = storedZip({{"[Content_Types].xml", "<Types/>"}, {"word/document.xml", "<w/>"}});
  const std::string odt =
      storedZip({{"mimetype", "application/vnd.oasis.opendocument.text"}, {"content.xml", "<x/>"}});
  // Without the end record the directory is lost: the extension decides.
  EXPECT_EQ(identifyBytes(docx.substr(0, docx.size() - 10)), FileType::Unknown);
  // An ODF package's first entry still says what it is.
  EXPECT_EQ(identifyBytes(odt.substr(0, 90)), FileType::OdfText);

  // A directory offset past the end, and one that points elsewhere in the file.
  std::string badOffset = docx;
  testing::setLe(badOffset, badOffset.size() - 6, 0x7FFFFFF0, 4);
  EXPECT_EQ(identifyBytes(badOffset), FileType::WordDocx) << "found from the directory size";
  std::string badSize = docx;
  testing::setLe(badSize, badSize.size() - 10, 0xFFFFFF00, 4);
  EXPECT_EQ(identifyBytes(badSize), FileType::Unknown);

  // A program in front (a self-extracting archive) shifts every offset.
  const std::string prefixed = "PK\3\4" + std::string(300, 'x') + docx;
  EXPECT_EQ(identifyBytes(prefixed), FileType::WordDocx);
}

TEST(IdentifyBytes, TellsCompoundFilesByTheirStreams) {
  const ContentCase cases[] = {
      {"word", compoundFile({"\x01" "CompObj", "WordDocument", "1Table"}), FileType::Word97},
      {"excel", compoundFile({"Workbook", "\x05SummaryInformation"}), FileType::Excel97},
      {"excel 5", compoundFile({"Book"}), FileType::Excel97},
      {"powerpoint", compoundFile({"PowerPoint Document", "Current User"}),
       FileType::PowerPoint97},
      {"encrypted office document", compoundFile({"EncryptionInfo", "EncryptedPackage"}),
       FileType::EncryptedOffice},
      {"names ignore letter case", compoundFile({"WORDDOCUMENT"}), FileType::Word97},
      {"outlook message", compoundFile({"__properties_version1.0", "__substg1.0_0037001F"}),
       FileType::CompoundFile},
      {"word stream in the third directory sector",
       compoundFile({"a", "b", "c", "d", "e", "f", "g", "h", "WordDocument"}), FileType::Word97},
      {"directory chain that loops", compoundFile({"a", "b", "c", "d"}, 1), FileType::Unknown},
      {"directory chain into nowhere", compoundFile({"a"}, 5000), FileType::Unknown},
  };
  for (const ContentCase& c : cases) {
    EXPECT_EQ(identifyBytes(c.bytes), c.expected) << c.what;
  }
  std::string badShift = compoundFile({"WordDocument"});
  testing::setLe(badShift, 30, 20, 2);
  EXPECT_EQ(identifyBytes(badShift), FileType::Unknown);
  const std::string word = compoundFile({"WordDocument"});
  EXPECT_EQ(identifyBytes(word.substr(0, 700)), FileType::Unknown) << "directory cut off";
}

// Real documents of today's formats, as their writers made them, keep their type, and
// with it the path they always took.
TEST(IdentifyFile, NamesTheConvertersFixturesByTheirFormat) {
  const std::string testdata = std::string(TESSALY_SOURCE_DIR) + "/converters/testdata/";
  const struct {
    const char* file;
    FileType expected;
  } cases[] = {
      {"english.doc", FileType::Word97}, {"german.doc", FileType::Word97},
      {"table.doc", FileType::Word97},   {"columns.doc", FileType::Word97},
      {"english.pdf", FileType::Pdf},    {"encrypted.pdf", FileType::Pdf},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(identifyFile(testdata + c.file), c.expected) << c.file;
  }
}

TEST(IdentifyFile, ReadsTheFileAsTheMemoryVersionReadsItsBytes) {
  tessaly::testing::ScratchFolder folder;
  const std::string samples[] = {
      storedZip({{"[Content_Types].xml", ""}, {"xl/workbook.xml", ""}}),
      compoundFile({"PowerPoint Document"}),
      "%PDF-1.5\n",
      padded("\x89PNG\r\n\x1a\n"s),
      "Nur Text.\n",
  };
  for (const std::string& bytes : samples) {
    const std::string path = folder.write("sample.bin", bytes);
    EXPECT_EQ(identifyFile(path), identifyBytes(bytes)) << bytes.substr(0, 8);
  }
  EXPECT_EQ(identifyFile(folder.file("missing.doc")), FileType::Unknown);
  EXPECT_EQ(identifyFile(folder.path().string()), FileType::Unknown) << "a folder";
}

}  // namespace
}  // namespace tessaly
