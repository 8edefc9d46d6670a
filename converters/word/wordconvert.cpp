// SPDX-License-Identifier: GPL-3.0-or-later
// Word 97-2003 conversion: format checks, compound file, FIB, piece table, stories.
#include "converters/word/wordconvert.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "converters/common/pagenumber.h"
#include "converters/word/compoundfile.h"
#include "converters/word/fib.h"
#include "converters/word/piecetable.h"
#include "converters/word/storytext.h"

namespace tessaly {
namespace {

bool startsWith(std::span<const std::uint8_t> data, std::initializer_list<std::uint8_t> prefix) {
  return data.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), data.begin());
}

// Names the format of a file that is not a compound file, for a helpful message.
std::string describeOtherFormat(std::span<const std::uint8_t> data) {
  if (startsWith(data, {0xDB, 0xA5}) || startsWith(data, {0x9B, 0xA5}))
    return "Word 2.0 or older document: only Word 97-2003 documents are supported";
  if (startsWith(data, {0x31, 0xBE, 0x00, 0x00}) || startsWith(data, {0x32, 0xBE, 0x00, 0x00}))
    return "Word for DOS or Write document: only Word 97-2003 documents are supported";
  if (startsWith(data, {'{', '\\', 'r', 't', 'f'})) return "RTF file, not a Word 97-2003 document";
  if (startsWith(data, {'P', 'K', 0x03, 0x04}))
    return "Office Open XML (.docx) or other ZIP file, not a Word 97-2003 document";
  if (data.empty()) return "empty file";
  return "not a Word document";
}

// The paragraphs of the document, or why there are none.
Conversion convertWord(const ByteSource& source) {
  std::vector<std::uint8_t> start(static_cast<std::size_t>(std::min<std::uint64_t>(source.size(), CompoundFile::kHeaderSize)));
  if (!source.read(0, start)) return Conversion::failed(ConversionStatus::Unreadable, "cannot read the file");
  if (!CompoundFile::hasSignature(start))
    return Conversion::failed(ConversionStatus::Unreadable, describeOtherFormat(start));
  std::string error;
  std::optional<CompoundFile> file = CompoundFile::open(source, error);
  if (!file) return Conversion::failed(ConversionStatus::Unreadable, error);

  std::vector<std::uint8_t> wordDocument;
  if (!file->hasRootEntry("WordDocument")) {
    // Newer Office encryption wraps the whole document in an EncryptedPackage stream.
    if (file->hasRootEntry("EncryptedPackage") || file->hasRootEntry("EncryptionInfo"))
      return Conversion::failed(ConversionStatus::Encrypted, "document is password-protected");
    return Conversion::failed(ConversionStatus::Unreadable,
                              "compound file without a WordDocument stream (not a Word document)");
  }
  if (!file->readRootStream("WordDocument", wordDocument, error))
    return Conversion::failed(ConversionStatus::Unreadable, error);

  std::optional<WordFib> fib = parseFib(wordDocument, error);
  if (!fib) return Conversion::failed(ConversionStatus::Unreadable, error);
  if (fib->version < kFirstWord97Version)
    return Conversion::failed(ConversionStatus::Unreadable,
                              "Word 6.0/95 or older document: only Word 97-2003 documents are supported");
  if (fib->encrypted) return Conversion::failed(ConversionStatus::Encrypted, "document is password-protected");

  std::vector<std::uint8_t> table;
  const char* tableName = fib->tableIsOne ? "1Table" : "0Table";
  if (!file->readRootStream(tableName, table, error))
    return Conversion::failed(ConversionStatus::Unreadable, error);
  if (fib->clxOffset > table.size() || fib->clxLength > table.size() - fib->clxOffset)
    return Conversion::failed(ConversionStatus::Unreadable, "damaged piece table (outside the table stream)");
  std::span<const std::uint8_t> clx(table.data() + fib->clxOffset, fib->clxLength);
  std::optional<std::vector<Piece>> pieces = parsePieceTable(clx, wordDocument.size(), error);
  if (!pieces) return Conversion::failed(ConversionStatus::Unreadable, error);

  // Story ranges follow each other in character positions, in the order of Story.
  std::uint64_t storyStart[kStoryCount + 1] = {};
  for (int i = 0; i < kStoryCount; ++i) storyStart[i + 1] = storyStart[i] + fib->storyLength[i];
  auto readStory = [&](Story story, std::vector<std::string>& into) {
    auto index = static_cast<int>(story);
    std::uint64_t from = storyStart[index];
    std::uint64_t to = storyStart[index + 1];
    if (from >= to || from > 0x7FFFFFFF) return;
    StoryText text(into);
    forEachCharacter(*pieces, wordDocument, static_cast<std::uint32_t>(from),
                     static_cast<std::uint32_t>(std::min<std::uint64_t>(to, 0x7FFFFFFF)),
                     [&](char32_t c) { text.put(c); });
    text.finish();
  };

  Conversion result;
  result.status = ConversionStatus::Converted;
  for (Story story : {Story::Main, Story::Footnotes, Story::Endnotes, Story::TextBoxes})
    readStory(story, result.paragraphs);

  // Every section repeats its headers and footers; keep each text once and leave out
  // page-number lines, whose field shows only the number of the page last laid out.
  std::vector<std::string> furniture;
  readStory(Story::Headers, furniture);
  readStory(Story::HeaderTextBoxes, furniture);
  std::set<std::string> seen(result.paragraphs.begin(), result.paragraphs.end());
  for (std::string& paragraph : furniture) {
    if (isPageNumberText(paragraph) || !seen.insert(paragraph).second) continue;
    result.paragraphs.push_back(std::move(paragraph));
  }
  return result;
}

}  // namespace

ConversionOutcome convertWordSource(const ByteSource& source, ParagraphSink& sink) {
  // Headers and footers are kept only when no body paragraph says the same, so the
  // paragraphs are gathered first; they are no larger than the streams already read.
  Conversion result = convertWord(source);
  if (result.status != ConversionStatus::Converted) return ConversionOutcome::failed(result.status, result.message);
  for (const std::string& paragraph : result.paragraphs) sink.add(paragraph);
  return {};
}

ConversionOutcome convertWordFile(const std::string& path, ParagraphSink& sink) {
  FileSource file;
  std::string error;
  if (!file.open(path, error)) return ConversionOutcome::failed(ConversionStatus::Unreadable, error);
  return convertWordSource(file, sink);
}

Conversion convertWordDocument(std::span<const std::uint8_t> data) { return convertWord(MemorySource(data)); }

}  // namespace tessaly
