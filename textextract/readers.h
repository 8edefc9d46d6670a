// SPDX-License-Identifier: GPL-3.0-or-later
// The HTML/XML reader (three variants) and the plain-text reader: one document file to
// the sentence list of a DocumentRecord. Called through textExtract.
#pragma once

#include <string>

#include "engine/records.h"

namespace tessaly {

class ByteStream;

enum class HtmlVariant {
  SourceHtml,         // the document itself: .htm, .html, .xml
  ConvertedDocument,  // converter output for .doc, .xls, .ppt
  ConvertedPdf,       // converter output for .pdf
};

// Appends the sentences of the HTML file at path to doc and may set doc.title.
// Returns 1 when the file was opened and read (even without a sentence), 0 when path is
// empty or the file cannot be opened or read (a folder) or memory is short.
// Source HTML is decoded first (byte-order mark, declared charset, UTF-8; see
// textextract/bytestream.h); converter output is ISO-8859-1 and kept as it is. A CR
// directly before a LF is dropped. The limits below count decoded bytes.
// At most 4000 breaks are attempted and at most 99,999 bytes of one sentence gathered;
// reading stops there, keeping the sentences found so far, and sets doc.readInPart when
// text (not only markup or white space) was left unread. Memory is three
// 100,000-byte buffers plus the sentences, whatever the file size.
short readHtmlSentences(DocumentRecord& doc, const std::string& path, HtmlVariant variant);

// Appends the sentences of the plain-text file at doc.path, decoded like source HTML but
// without declarations. Same result convention and limits, with 5000 attempted breaks;
// one 100,000-byte buffer. A path that is not a regular file reads as unreadable.
short readPlainSentences(DocumentRecord& doc);

// The same readers on a stream the caller opened (from memory, say): 1, or 0 when memory
// is short. The stream's decoding is the caller's choice.
short readHtmlSentences(DocumentRecord& doc, ByteStream& stream, HtmlVariant variant);
short readPlainSentences(DocumentRecord& doc, ByteStream& stream);

}  // namespace tessaly
