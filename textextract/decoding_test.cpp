// SPDX-License-Identifier: GPL-3.0-or-later
// Decoding at intake: what the byte stream hands the readers for each charset, sequences
// split at block ends, and the sample documents read alike in every encoding.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "textextract/bytestream.h"
#include "textextract/charsetdetect.h"
#include "textextract/testsupport/extractsupport.h"
#include "textextract/textextract.h"

namespace tessaly {
namespace {

namespace fs = std::filesystem;
using testing::latin1AsUtf16;
using testing::latin1AsUtf8;
using testing::readWholeFile;
using testing::ScratchFolder;
using testing::sentenceTexts;

std::string drain(ByteStream& stream) {
  std::string out;
  for (int byte = stream.get(); byte != kEndOfStream; byte = stream.get()) {
    out.push_back(static_cast<char>(byte));
  }
  return out;
}

struct DecodeCase {
  const char* name;
  std::string input;
  Decoding decoding;
  std::string expected;
};

TEST(Decoding, TurnsEveryCharsetIntoLatin1) {
  const DecodeCase cases[] = {
      {"UTF-8 umlauts", "Gr\xC3\xBC\xC3\x9F" "e", Decoding::Text, "Gr\xFC\xDF" "e"},
      {"UTF-8 quotes and dashes", "\xE2\x80\x9EJa\xE2\x80\x9C \xE2\x80\x93 \xE2\x80\x99s",
       Decoding::Text, "\"Ja\" - 's"},
      {"euro and ligature", "5 \xE2\x82\xAC, \xC5\x93uvre", Decoding::Text, "5 EUR, oeuvre"},
      {"letters Latin-1 lacks", "\xC5\x82\xC3\xB3\xC5\x84 \xC5\x99\xC4\x8D", Decoding::Text,
       "l\xF3n rc"},
      {"CJK separates words", "a\xE4\xB8\xAD\xE6\x96\x87" "b", Decoding::Text, "a  b"},
      {"Cyrillic and emoji", "x\xD0\x96y\xF0\x9F\x98\x80z", Decoding::Text, "x y z"},
      {"combining diaeresis composes", "a\xCC\x88 O\xCC\x88", Decoding::Text, "\xE4 \xD6"},
      {"mark without Latin-1 form dropped", "c\xCC\x8C" "e\xCC\x81", Decoding::Text,
       "c\xE9"},
      {"C1 control kept as its byte", "\xC2\x85\xC2\xA0\xC3\xA4", Decoding::Text,
       "\x85\xA0\xE4"},
      {"UTF-8 CR LF folded", "a\r\nb\xC3\xA4\r", Decoding::Text, "a\nb\xE4\r"},
      {"UTF-8 mark skipped", "\xEF\xBB\xBFok", Decoding::Text, "ok"},
      {"mark only", "\xEF\xBB\xBF", Decoding::Text, ""},
      {"UTF-16 LE with CR LF", std::string("\xFF\xFEH\0\xE4\0\r\0\n\0", 10), Decoding::Text,
       "H\xE4\n"},
      {"UTF-16 BE", std::string("\xFE\xFF\0O\0\xDF\x20\xAC", 8), Decoding::Text,
       "O\xDF" "EUR"},
      {"UTF-16 surrogate pair", std::string("\xFF\xFE" "a\0\x3D\xD8\x00\xDE" "b\0", 10),
       Decoding::Text, "a b"},
      {"UTF-16 lone surrogates", std::string("\xFF\xFE\x3D\xD8x\0\x00\xDEy\0", 10),
       Decoding::Text, " x y"},
      {"UTF-16 odd byte count", std::string("\xFF\xFEo\0k\0!", 7), Decoding::Text, "ok"},
      {"Windows-1252 declared", "<meta charset=windows-1252>\x93q\x94\x81", Decoding::Markup,
       "<meta charset=windows-1252>\"q\"\x81"},
      {"ISO-8859-15 declared", "<?xml encoding='ISO-8859-15'?>\xA4\xBD", Decoding::Markup,
       "<?xml encoding='ISO-8859-15'?>EURoe"},
      {"Latin-1 stays bytes", std::string("\x93\xE4\x00\xFF", 4), Decoding::Text,
       std::string("\x93\xE4\x00\xFF", 4)},
      {"converter output never decoded", "Gr\xC3\xBC\xC3\x9F" "e", Decoding::Latin1,
       "Gr\xC3\xBC\xC3\x9F" "e"},
  };
  ScratchFolder folder("decoding");
  for (const DecodeCase& c : cases) {
    ByteStream fromFile;
    ASSERT_TRUE(fromFile.open(folder.write("in", c.input), c.decoding)) << c.name;
    EXPECT_EQ(drain(fromFile), c.expected) << c.name;
    ByteStream fromMemory;
    fromMemory.openMemory(c.input.data(), c.input.size(), c.decoding);
    EXPECT_EQ(drain(fromMemory), c.expected) << c.name << " (memory)";
  }
}

TEST(Decoding, SequencesSplitAtABlockEnd) {
  // The file is read in blocks; a character whose bytes straddle a block end, or a CR LF
  // pair split there, must come out whole.
  struct SplitCase {
    const char* name;
    std::string tail;  // its first unit or byte ends the first block
    bool utf16;
    std::string expected;
    Charset charset;
  };
  const SplitCase cases[] = {
      {"two-byte UTF-8", "\xC3\xBC.", false, "\xFC.", Charset::Utf8},
      {"four-byte UTF-8", "\xF0\x9F\x98\x80.", false, " .", Charset::Utf8},
      {"CR LF", "\r\n.", false, "\n.", Charset::Latin1},
      {"UTF-16 surrogate pair", std::string("\x3D\xD8\x00\xDE.\0", 6), true, " .",
       Charset::Utf16LE},
  };
  ScratchFolder folder("decoding_split");
  for (const SplitCase& c : cases) {
    // UTF-16: mark and units fill the block up to two bytes before its end, so the high
    // surrogate ends the first block and the low one starts the second.
    std::string head = c.utf16
                           ? latin1AsUtf16(std::string(kStreamBlockSize / 2 - 2, 'a'), true)
                           : std::string(kStreamBlockSize - 1, 'a');
    ByteStream stream;
    ASSERT_TRUE(stream.open(folder.write("split", head + c.tail), Decoding::Text)) << c.name;
    EXPECT_EQ(stream.charset(), c.charset) << c.name;
    std::string out = drain(stream);
    ASSERT_GE(out.size(), c.expected.size()) << c.name;
    EXPECT_EQ(out.substr(out.size() - c.expected.size()), c.expected) << c.name;
  }
  // A multi-byte sequence far beyond the first block still makes the file UTF-8.
  std::string late = std::string(3 * kStreamBlockSize, 'x') + "\xC3\xA4";
  ByteStream stream;
  ASSERT_TRUE(stream.open(folder.write("late", late), Decoding::Text));
  EXPECT_EQ(stream.charset(), Charset::Utf8);
  std::string out = drain(stream);
  EXPECT_EQ(out.size(), 3 * kStreamBlockSize + 1);
  EXPECT_EQ(out.back(), '\xE4');
}

// A copy of a Latin-1 markup document that declares UTF-8 instead.
std::string declaredUtf8(std::string latin1) {
  for (const char* declared : {"ISO-8859-1", "iso-8859-1"}) {
    std::size_t at = latin1.find(declared);
    if (at != std::string::npos) {
      return latin1AsUtf8(latin1.replace(at, std::string(declared).size(), "UTF-8"));
    }
  }
  std::size_t head = latin1.find("<head>");
  if (head != std::string::npos) {
    latin1.insert(head + 6, "<meta charset=\"utf-8\">");
  }
  return latin1AsUtf8(latin1);
}

struct Reading {
  short result;
  std::vector<std::string> sentences;
  std::string title;
};

Reading extract(const std::string& path) {
  DocumentRecord doc;
  doc.path = path;
  Reading reading;
  reading.result = textExtract(doc, "", path + ".scratch", ExtensionTable::Finder);
  reading.sentences = sentenceTexts(doc);
  reading.title = doc.title ? *doc.title : "";
  return reading;
}

TEST(Decoding, SampleDocumentsReadAlikeInEveryEncoding) {
  ScratchFolder folder("decoding_samples");
  int originals = 0;
  for (const auto& entry :
       fs::recursive_directory_iterator(fs::path(TESSALY_SOURCE_DIR) / "samples/docs")) {
    if (!entry.is_regular_file()) continue;
    std::string bytes = readWholeFile(entry.path().string());
    if (detectCharset(bytes, true).charset != Charset::Latin1) continue;  // real UTF-8 ones
    ++originals;
    std::string name = entry.path().filename().string();
    std::string extension = entry.path().extension().string();
    Reading original = extract(entry.path().string());
    ASSERT_EQ(original.result, 1) << name;
    ASSERT_FALSE(original.sentences.empty()) << name;

    std::vector<std::pair<std::string, std::string>> copies = {
        {"utf8", latin1AsUtf8(bytes)},
        {"utf16le", latin1AsUtf16(bytes, true)},
        {"utf16be", latin1AsUtf16(bytes, false)},
    };
    if (extension != ".txt") copies.emplace_back("declared", declaredUtf8(bytes));
    for (const auto& [label, copy] : copies) {
      fs::create_directories(folder.path() / label);
      Reading reading = extract(folder.write(label + "/" + name, copy));
      EXPECT_EQ(reading.result, 1) << label << " " << name;
      EXPECT_EQ(reading.sentences, original.sentences) << label << " " << name;
      EXPECT_EQ(reading.title, original.title) << label << " " << name;
    }
  }
  EXPECT_GE(originals, 20);
}

TEST(Decoding, LimitsCountDecodedBytes) {
  // Far more sentences than a reader takes, and a run of letters longer than its text
  // buffer: as UTF-8 and UTF-16 the bytes double, yet each copy must stop exactly where
  // the Latin-1 one does.
  ScratchFolder folder("decoding_limits");
  std::string latin1;
  for (int i = 0; i < 6000; ++i) latin1 += "Gr\xFC\xDF" "e aus K\xF6ln. ";
  latin1 += std::string(150000, '\xE4');
  const std::string extensions[] = {".txt", ".htm"};
  for (const std::string& extension : extensions) {
    Reading original = extract(folder.write("latin1" + extension, latin1));
    // The reader stopped at its break limit, well before the end.
    ASSERT_GT(original.sentences.size(), 3000u) << extension;
    ASSERT_LT(original.sentences.size(), 6000u) << extension;
    for (const auto& [label, bytes] :
         {std::pair<std::string, std::string>{"utf8", latin1AsUtf8(latin1)},
          std::pair<std::string, std::string>{"utf16", latin1AsUtf16(latin1, false)}}) {
      Reading copy = extract(folder.write(label + extension, bytes));
      EXPECT_EQ(copy.sentences, original.sentences) << label << extension;
    }
  }
}

}  // namespace
}  // namespace tessaly
