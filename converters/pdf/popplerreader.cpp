// SPDX-License-Identifier: GPL-3.0-or-later
// Poppler core adapter: document loading, password check, and the words of a page from
// poppler's text layer (TextOutputDev), the code pdftotext runs.
#include "converters/pdf/popplerreader.h"

#include <algorithm>
#include <exception>

#include <GlobalParams.h>
#include <Object.h>
#include <PDFDoc.h>
#include <Page.h>
#include <Stream.h>
#include <TextOutputDev.h>
#include <goo/GooString.h>

#include "textextract/latin1.h"

namespace tessaly {
namespace {

// Poppler reads its settings from one process-wide object, which must exist before the
// first document opens. Quiet, poppler neither prints its complaints about damaged files
// (the converters report one line of their own) nor formats them, which costs time on
// a badly damaged file.
void setUpPoppler() {
  static const bool ready = [] {
    if (!globalParams) globalParams = std::make_unique<GlobalParams>();
    globalParams->setErrQuiet(true);
    return true;
  }();
  (void)ready;
}

// Poppler hands on what a damaged font's ToUnicode map says, surrogates and values
// beyond Unicode included; those are no characters and give nothing.
bool isCharacter(Unicode u) {
  return u < 0xD800 || (u >= 0xE000 && u <= 0x10FFFF);
}

std::string latin1Of(const ::TextWord& word) {
  std::string out;
  const int length = word.getLength();
  out.reserve(static_cast<std::size_t>(std::max(length, 0)));
  for (int i = 0; i < length; ++i) {
    const Unicode u = *word.getChar(i);
    // Most text is printable ASCII, which stays as it is.
    if (u >= 0x20 && u < 0x7F) {
      out.push_back(static_cast<char>(u));
    } else if (isCharacter(u)) {
      appendLatin1(out, u);
    }
  }
  return out;
}

void addWord(const ::TextWord& word, PageText& text) {
  std::string latin1 = latin1Of(word);
  if (latin1.empty()) return;
  if (word.getRotation() != 0) {
    text.otherText.push_back(std::move(latin1));
    return;
  }
  TextWord item;
  item.text = std::move(latin1);
  word.getBBox(&item.left, &item.top, &item.right, &item.bottom);
  item.fontSize = word.getFontSize();
  if (!(item.fontSize > 0)) item.fontSize = item.bottom - item.top;
  item.spaceAfter = word.hasSpaceAfter();
  text.words.push_back(std::move(item));
}

// Visits the words in poppler's reading order: flows, their blocks, their lines. The
// layout sorts the words itself but keeps this order among equals, and rotated words
// keep it.
template <class Visit>
void forEachWord(const TextOutputDev& output, Visit visit) {
  for (const ::TextFlow* flow = output.getFlows(); flow; flow = flow->getNext())
    for (const ::TextBlock* block = flow->getBlocks(); block; block = block->getNext())
      for (const ::TextLine* line = block->getLines(); line; line = line->getNext())
        for (const ::TextWord* word = line->getWords(); word; word = word->getNext()) visit(*word);
}

PageText wordsOf(const TextOutputDev& output, const Page& page) {
  PageText text;
  text.width = page.getCropWidth();
  text.height = page.getCropHeight();
  std::size_t count = 0;
  forEachWord(output, [&](const ::TextWord&) { ++count; });
  text.words.reserve(count);
  forEachWord(output, [&](const ::TextWord& word) { addWord(word, text); });
  return text;
}

}  // namespace

PdfReader::PdfReader(PdfReader&&) noexcept = default;
PdfReader& PdfReader::operator=(PdfReader&&) noexcept = default;
PdfReader::~PdfReader() = default;

void PdfReader::adopt(std::unique_ptr<PDFDoc> document) {
  if (!document->isOk()) {
    if (document->getErrorCode() == errEncrypted) {
      status_ = ConversionStatus::Encrypted;
      message_ = "document is password-protected";
    } else {
      message_ = "cannot be opened as a PDF file";
    }
    return;
  }
  pageCount_ = std::max(document->getNumPages(), 0);
  document_ = std::move(document);
  status_ = ConversionStatus::Converted;
}

PdfReader PdfReader::fromFile(const std::string& path) {
  setUpPoppler();
  PdfReader reader;
  try {
    reader.adopt(std::make_unique<PDFDoc>(std::make_unique<GooString>(path)));
  } catch (const std::exception& error) {
    reader.message_ = std::string("PDF reader failed: ") + error.what();
  }
  return reader;
}

PdfReader PdfReader::fromMemory(std::span<const char> data) {
  setUpPoppler();
  PdfReader reader;
  try {
    // The document owns the stream, the stream only borrows the bytes.
    auto* stream = new MemStream(data.data(), 0, static_cast<Goffset>(data.size()), Object(objNull));
    reader.adopt(std::make_unique<PDFDoc>(stream));
  } catch (const std::exception& error) {
    reader.message_ = std::string("PDF reader failed: ") + error.what();
  }
  return reader;
}

PageText PdfReader::readPage(int index) const {
  if (!document_ || index < 0 || index >= pageCount_) return {};
  try {
    const Page* page = document_->getPage(index + 1);
    if (!page) return {};
    // A fresh text layer per page: poppler frees the previous page's words with it.
    TextOutputDev output(nullptr, /*physLayoutA=*/false, /*fixedPitchA=*/0, /*rawOrderA=*/false, /*append=*/false);
    if (!output.isOk()) return {};
    // 72 dpi gives PDF points; the crop box, unrotated by us (the page's own rotation
    // applies), as a viewer shows the page.
    document_->displayPage(&output, index + 1, 72, 72, 0, /*useMediaBox=*/false, /*crop=*/false, /*printing=*/false);
    return wordsOf(output, *page);
  } catch (const std::exception&) {
    // One damaged page costs its own text only.
    return {};
  }
}

}  // namespace tessaly
