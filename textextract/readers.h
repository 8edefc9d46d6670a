// The HTML/XML reader (three variants) and the plain-text reader.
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
// empty or the file cannot be opened.
short readHtmlSentences(DocumentRecord& doc, const std::string& path, HtmlVariant variant);

// Appends the sentences of the plain-text file at doc.path. Same result convention.
short readPlainSentences(DocumentRecord& doc);

}  // namespace tessaly
