// The HTML/XML reader (three variants) and the plain-text reader: one document file to
// the sentence list of a DocumentRecord. Called through textExtract.
#pragma once

#include <string>

#include "engine/records.h"

namespace tessaly {

enum class HtmlVariant {
  SourceHtml,         // the document itself: .htm, .html, .xml
  ConvertedDocument,  // converter output for .doc, .xls, .ppt
  ConvertedPdf,       // converter output for .pdf
};

// Appends the sentences of the HTML file at path to doc and may set doc.title.
// Returns 1 when the file was opened and read (even without a sentence), 0 when path is
// empty or the file cannot be opened or read (a folder) or memory is short.
// Bytes are ISO-8859-1 and kept as they are; a CR directly before a LF is dropped.
// At most 4000 breaks are attempted and at most 99,999 bytes of one sentence gathered;
// reading stops silently there, keeping the sentences found so far. Memory is three
// 100,000-byte buffers plus the sentences, whatever the file size.
short readHtmlSentences(DocumentRecord& doc, const std::string& path, HtmlVariant variant);

// Appends the sentences of the plain-text file at doc.path. Same result convention and
// limits, with 5000 attempted breaks; one 100,000-byte buffer.
short readPlainSentences(DocumentRecord& doc);

}  // namespace tessaly
