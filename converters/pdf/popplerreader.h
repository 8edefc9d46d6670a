// SPDX-License-Identifier: GPL-3.0-or-later
// The one adapter to poppler's core: opens a PDF and reads the words of one page at a
// time with their boxes from poppler's text layer. Poppler's diagnostics stop here.
#pragma once

#include <memory>
#include <span>
#include <string>

#include "converters/common/conversion.h"
#include "converters/pdf/textword.h"

class PDFDoc;

namespace tessaly {

// An open PDF document. Pages are read on demand, so memory does not grow with the
// page count beyond poppler's own small per-page bookkeeping. Poppler keeps process-wide
// settings, which the first reader sets up (its messages silenced); so neither one
// reader nor two readers are safe for concurrent use.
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

  // The words of page index (0-based) with word texts mapped to Latin-1, in poppler's
  // reading order (its flows, blocks and lines). A page poppler cannot read comes back
  // without words and with size 0.
  PageText readPage(int index) const;

 private:
  PdfReader() = default;
  void adopt(std::unique_ptr<PDFDoc> document);

  std::unique_ptr<PDFDoc> document_;
  ConversionStatus status_ = ConversionStatus::Unreadable;
  std::string message_;
  int pageCount_ = 0;
};

}  // namespace tessaly
