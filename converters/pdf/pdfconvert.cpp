// SPDX-License-Identifier: GPL-3.0-or-later
// PDF conversion: poppler's words, page by page, through the layout into paragraphs.
#include "converters/pdf/pdfconvert.h"

#include "converters/pdf/pdflayout.h"
#include "converters/pdf/popplerreader.h"

namespace tessaly {
namespace {

ConversionOutcome convertPages(const PdfReader& reader, ParagraphSink& sink) {
  if (reader.status() != ConversionStatus::Converted) return ConversionOutcome::failed(reader.status(), reader.message());
  PdfLayout layout(sink);
  // The sink is asked only between pages, not within one.
  for (int index = 0; index < reader.pageCount() && sink.accepting(); ++index) layout.addPage(reader.readPage(index));
  // This runs after an early stop too: pages still held for header detection are laid out here, so
  // the sink can get paragraphs after it has stopped accepting.
  layout.finish();
  // The default outcome has to carry the status Converted, because convertPdfData hands over its
  // paragraphs for that status only.
  return {};
}

}  // namespace

ConversionOutcome convertPdfFile(const std::string& path, ParagraphSink& sink) {
  return convertPages(PdfReader::fromFile(path), sink);
}

Conversion convertPdfData(std::span<const char> data) {
  ParagraphList list;
  ConversionOutcome outcome = convertPages(PdfReader::fromMemory(data), list);
  Conversion result;
  result.status = outcome.status;
  result.message = std::move(outcome.message);
  if (outcome.status == ConversionStatus::Converted) result.paragraphs = std::move(list.paragraphs);
  return result;
}

}  // namespace tessaly
