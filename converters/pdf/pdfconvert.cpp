// PDF conversion: poppler's words through the layout into paragraphs.
#include "converters/pdf/pdfconvert.h"

#include "converters/pdf/pdflayout.h"
#include "converters/pdf/popplerreader.h"

namespace tessaly {
namespace {

Conversion fromWords(PdfWords words) {
  if (words.status != ConversionStatus::Converted) return Conversion::failed(words.status, words.message);
  Conversion result;
  result.status = ConversionStatus::Converted;
  result.paragraphs = layoutParagraphs(std::move(words.pages));
  return result;
}

}  // namespace

Conversion convertPdfFile(const std::string& path) { return fromWords(readPdfWords(path)); }

Conversion convertPdfData(std::span<const char> data) { return fromWords(readPdfWordsFromMemory(data)); }

}  // namespace tessaly
