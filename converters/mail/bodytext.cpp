// SPDX-License-Identifier: GPL-3.0-or-later
// Paragraphs of plain-text and HTML mail parts.
#include "converters/mail/bodytext.h"

#include <string>

#include "engine/records.h"
#include "textextract/bytestream.h"
#include "textextract/readers.h"

namespace tessaly {

void addPlainTextParagraphs(std::string_view latin1Text, ParagraphSink& sink) {
  std::string paragraph;
  int paragraphDepth = 0;
  auto flush = [&] {
    if (!paragraph.empty()) sink.add(paragraph);
    paragraph.clear();
  };
  while (!latin1Text.empty()) {
    std::size_t end = latin1Text.find('\n');
    std::string_view line = latin1Text.substr(0, end);
    latin1Text.remove_prefix(end == std::string_view::npos ? latin1Text.size() : end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line == "-- ") break;
    int depth = 0;
    if (line.starts_with(">From ")) {
      // A line that began with "From " and was quoted on its way through a mailbox or a
      // mail server: text of the paragraph, not a quotation.
      line.remove_prefix(1);
      depth = paragraphDepth;
    } else {
      std::size_t start = 0;
      while (start < line.size() && (line[start] == '>' || (depth > 0 && line[start] == ' '))) {
        if (line[start] == '>') ++depth;
        ++start;
      }
      line.remove_prefix(start);
    }
    const bool blank = line.find_first_not_of(" \t") == std::string_view::npos;
    if (blank || depth != paragraphDepth) flush();
    paragraphDepth = depth;
    if (blank) continue;
    if (!paragraph.empty()) paragraph.push_back(' ');
    paragraph.append(line);
  }
  flush();
}

void addHtmlParagraphs(std::string_view latin1Html, ParagraphSink& sink) {
  DocumentRecord doc;
  ByteStream stream;
  // Decoded already: the bytes are Latin-1, whatever the markup declares.
  stream.openMemory(latin1Html.data(), latin1Html.size(), Decoding::Latin1);
  readHtmlSentences(doc, stream, HtmlVariant::SourceHtml);
  for (const SentenceRecord* sentence = doc.firstSentence.get(); sentence != nullptr;
       sentence = sentence->next.get()) {
    sink.add(sentence->text);
  }
}

}  // namespace tessaly
