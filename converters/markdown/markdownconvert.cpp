// SPDX-License-Identifier: GPL-3.0-or-later
// Markdown conversion: the bytes decoded into Latin-1 the way the plain-text reader
// decides, the blocks parsed, and each block's text handed to the sink.
#include "converters/markdown/markdownconvert.h"


#include "converters/common/wholefile.h"
#include "converters/markdown/markdownblocks.h"
#include "converters/markdown/markdowninline.h"
#include "textextract/bytestream.h"
#include "textextract/latin1.h"

namespace tessaly {
namespace {

constexpr std::size_t kMaxFileBytes = std::size_t{1} << 30;

std::string decodeToLatin1(std::string_view bytes) {
  ByteStream stream;
  stream.openMemory(bytes.data(), bytes.size(), Decoding::Text);
  const bool singleByte = stream.charset() == Charset::Latin1;
  std::string text;
  text.reserve(bytes.size());
  for (int c = stream.get(); c != kEndOfStream; c = stream.get()) {
    // Text that is not UTF-8 comes from Windows editors far more often than as ISO-8859-1,
    // whose bytes 128..159 are control characters no text holds.
    if (singleByte && c >= 0x80 && c <= 0x9F) {
      char32_t cp = windows1252ToUnicode(static_cast<unsigned char>(c));
      appendLatin1(text, cp == 0 ? 0xFFFD : cp);
    } else {
      text += static_cast<char>(c);
    }
  }
  return text;
}

}  // namespace

ConversionOutcome convertMarkdown(std::string_view documentBytes, ParagraphSink& sink) {
  if (documentBytes.empty()) return ConversionOutcome::failed(ConversionStatus::Unreadable, "the file is empty");
  const MarkdownDocument document = parseMarkdownBlocks(decodeToLatin1(documentBytes));
  for (const MarkdownBlock& block : document.blocks) {
    if (!sink.accepting()) break;
    switch (block.kind) {
      case MarkdownBlock::Kind::Inline:
        sink.add(renderMarkdownInline(block.text, document.linkLabels));
        break;
      case MarkdownBlock::Kind::Code:
      case MarkdownBlock::Kind::Title:
        sink.add(block.text);
        break;
      case MarkdownBlock::Kind::TableRow: {
        std::string row;
        for (const std::string& cell : block.cells) {
          if (!row.empty()) row += ' ';
          row += renderMarkdownInline(cell, document.linkLabels);
        }
        sink.add(row);
        break;
      }
    }
  }
  return {};
}

ConversionOutcome convertMarkdownFile(const std::string& path, ParagraphSink& sink) {
  std::string bytes;
  ConversionOutcome read = readWholeFile(path, kMaxFileBytes, bytes);
  if (read.status != ConversionStatus::Converted) return read;
  return convertMarkdown(bytes, sink);
}

}  // namespace tessaly
