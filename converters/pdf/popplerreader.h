// The one adapter to poppler-cpp: opens a PDF and returns the words of every page with
// their boxes. Poppler's exceptions and diagnostics stop here.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "converters/common/conversion.h"
#include "converters/pdf/textword.h"

namespace tessaly {

struct PdfWords {
  ConversionStatus status = ConversionStatus::Unreadable;  // Converted when pages is valid
  std::string message;                                     // reason when not Converted
  std::vector<PageText> pages;
};

// Reads the PDF file at path. Encrypted files that need a password give Encrypted; files
// poppler cannot open give Unreadable. Word texts are mapped to Latin-1.
PdfWords readPdfWords(const std::string& path);

// The same for a PDF held in memory (used by the fuzz target); data must stay valid
// during the call.
PdfWords readPdfWordsFromMemory(std::span<const char> data);

}  // namespace tessaly
