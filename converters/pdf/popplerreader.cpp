// SPDX-License-Identifier: GPL-3.0-or-later
// poppler-cpp adapter: document loading, password check, page words with boxes.
#include "converters/pdf/popplerreader.h"

#include <algorithm>
#include <climits>
#include <exception>

#include <poppler-document.h>
#include <poppler-global.h>
#include <poppler-page.h>

#include "textextract/latin1.h"

namespace tessaly {
namespace {

// Poppler prints its complaints about damaged files to standard error; the converters
// report one line of their own instead.
void ignorePopplerMessage(const std::string&, void*) {}

std::string latin1Of(const poppler::ustring& text) {
  std::string out;
  out.reserve(text.size());
  char32_t high = 0;
  for (auto unit : text) {
    char32_t u = unit;
    if (u >= 0xD800 && u < 0xDC00) {
      high = u;
      continue;
    }
    if (u >= 0xDC00 && u < 0xE000) {
      if (high) appendLatin1(out, 0x10000 + ((high - 0xD800) << 10) + (u - 0xDC00));
      high = 0;
      continue;
    }
    high = 0;
    appendLatin1(out, u);
  }
  return out;
}

PageText wordsOf(poppler::page& page) {
  PageText text;
  poppler::rectf box = page.page_rect();
  text.width = box.width();
  text.height = box.height();
  for (poppler::text_box& word : page.text_list(poppler::page::text_list_include_font)) {
    std::string latin1 = latin1Of(word.text());
    if (latin1.empty()) continue;
    if (word.rotation() != 0) {
      text.otherText.push_back(std::move(latin1));
      continue;
    }
    poppler::rectf bounds = word.bbox();
    TextWord item;
    item.text = std::move(latin1);
    item.left = bounds.left();
    item.top = bounds.top();
    item.right = bounds.right();
    item.bottom = bounds.bottom();
    item.fontSize = word.has_font_info() ? word.get_font_size() : 0;
    if (!(item.fontSize > 0)) item.fontSize = item.bottom - item.top;
    item.spaceAfter = word.has_space_after();
    text.words.push_back(std::move(item));
  }
  return text;
}

}  // namespace

PdfReader::PdfReader(PdfReader&&) noexcept = default;
PdfReader& PdfReader::operator=(PdfReader&&) noexcept = default;
PdfReader::~PdfReader() = default;

void PdfReader::adopt(std::unique_ptr<poppler::document> document) {
  if (!document) {
    message_ = "cannot be opened as a PDF file";
    return;
  }
  if (document->is_locked()) {
    status_ = ConversionStatus::Encrypted;
    message_ = "document is password-protected";
    return;
  }
  pageCount_ = std::max(document->pages(), 0);
  document_ = std::move(document);
  status_ = ConversionStatus::Converted;
}

PdfReader PdfReader::fromFile(const std::string& path) {
  poppler::set_debug_error_function(ignorePopplerMessage, nullptr);
  PdfReader reader;
  try {
    reader.adopt(std::unique_ptr<poppler::document>(poppler::document::load_from_file(path)));
  } catch (const std::exception& error) {
    reader.message_ = std::string("PDF reader failed: ") + error.what();
  }
  return reader;
}

PdfReader PdfReader::fromMemory(std::span<const char> data) {
  poppler::set_debug_error_function(ignorePopplerMessage, nullptr);
  PdfReader reader;
  if (data.size() > static_cast<std::size_t>(INT_MAX)) {
    reader.message_ = "file too large";
    return reader;
  }
  try {
    reader.adopt(std::unique_ptr<poppler::document>(
        poppler::document::load_from_raw_data(data.data(), static_cast<int>(data.size()))));
  } catch (const std::exception& error) {
    reader.message_ = std::string("PDF reader failed: ") + error.what();
  }
  return reader;
}

PageText PdfReader::readPage(int index) const {
  if (!document_ || index < 0 || index >= pageCount_) return {};
  try {
    std::unique_ptr<poppler::page> page(document_->create_page(index));
    if (!page) return {};
    return wordsOf(*page);
  } catch (const std::exception&) {
    // One damaged page costs its own text only.
    return {};
  }
}

}  // namespace tessaly
