// poppler-cpp adapter: document loading, password check, page words with boxes.
#include "converters/pdf/popplerreader.h"

#include <climits>
#include <exception>
#include <memory>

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

PdfWords readDocument(std::unique_ptr<poppler::document> document) {
  PdfWords result;
  if (!document) {
    result.message = "cannot be opened as a PDF file";
    return result;
  }
  if (document->is_locked()) {
    result.status = ConversionStatus::Encrypted;
    result.message = "document is password-protected";
    return result;
  }
  const int pageCount = document->pages();
  for (int index = 0; index < pageCount; ++index) {
    std::unique_ptr<poppler::page> page(document->create_page(index));
    PageText text;
    if (!page) {
      result.pages.push_back(std::move(text));
      continue;
    }
    poppler::rectf box = page->page_rect();
    text.width = box.width();
    text.height = box.height();
    for (poppler::text_box& word : page->text_list(poppler::page::text_list_include_font)) {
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
    result.pages.push_back(std::move(text));
  }
  result.status = ConversionStatus::Converted;
  return result;
}

PdfWords guarded(const auto& load) {
  poppler::set_debug_error_function(ignorePopplerMessage, nullptr);
  try {
    return readDocument(std::unique_ptr<poppler::document>(load()));
  } catch (const std::exception& error) {
    PdfWords result;
    result.message = std::string("PDF reader failed: ") + error.what();
    return result;
  }
}

}  // namespace

PdfWords readPdfWords(const std::string& path) {
  return guarded([&] { return poppler::document::load_from_file(path); });
}

PdfWords readPdfWordsFromMemory(std::span<const char> data) {
  if (data.size() > static_cast<std::size_t>(INT_MAX)) {
    PdfWords result;
    result.message = "file too large";
    return result;
  }
  return guarded([&] {
    return poppler::document::load_from_raw_data(data.data(), static_cast<int>(data.size()));
  });
}

}  // namespace tessaly
