// SPDX-License-Identifier: GPL-3.0-or-later
// The one adapter to poppler-cpp: opens a PDF and reads the words of one page at a time
// with their boxes. Poppler's exceptions and diagnostics stop here.
#pragma once

#include <memory>
#include <span>
#include <string>

#include "converters/common/conversion.h"
#include "converters/pdf/textword.h"

namespace poppler {
class document;
}

namespace tessaly {

// An open PDF document. Pages are read on demand, so memory does not grow with the
// page count beyond poppler's own small per-page bookkeeping. Not safe for concurrent use.
class PdfReader {
 public:
  // Opens the PDF file at path.
  static PdfReader fromFile(const std::string& path);
  // Opens a PDF held in memory; data must outlive the reader.
  static PdfReader fromMemory(std::span<const char> data);

  PdfReader(PdfReader&&) noexcept;
  PdfReader& operator=(PdfReader&&) noexcept;
  ~PdfReader();

  // Converted when pages can be read; Encrypted for files that need a password;
  // Unreadable for files poppler cannot open. message gives the reason otherwise.
  ConversionStatus status() const { return status_; }
  const std::string& message() const { return message_; }

  // Pages of the document (0 unless status is Converted).
  int pageCount() const { return pageCount_; }

  // The words of page index (0-based) with word texts mapped to Latin-1. A page poppler
  // cannot read comes back without words.
  PageText readPage(int index) const;

 private:
  PdfReader() = default;
  void adopt(std::unique_ptr<poppler::document> document);

  std::unique_ptr<poppler::document> document_;
  ConversionStatus status_ = ConversionStatus::Unreadable;
  std::string message_;
  int pageCount_ = 0;
};

}  // namespace tessaly
