// SPDX-License-Identifier: GPL-3.0-or-later
// Converts an EPUB book: the package, then each page of the spine.
#include "converters/epub/epubconvert.h"

#include "converters/common/htmlwriter.h"
#include "converters/common/wholefile.h"
#include "converters/epub/epubpackage.h"
#include "converters/epub/xhtmltext.h"
#include "converters/xml/xmlreader.h"
#include "converters/zip/ziparchive.h"

namespace tessaly {
namespace {

// Puts the title in front of the first paragraph, unless that paragraph is the title.
class TitleFirstSink : public ParagraphSink {
 public:
  TitleFirstSink(ParagraphSink& next, std::string latin1Title) : next_(next), title_(std::move(latin1Title)) {}

  void add(std::string_view latin1Paragraph) override {
    if (!started_) {
      started_ = true;
      const std::string title = cleanParagraph(title_);
      if (!title.empty() && title != cleanParagraph(latin1Paragraph)) next_.add(title_);
    }
    next_.add(latin1Paragraph);
  }
  bool accepting() const override { return next_.accepting(); }

  // A book whose pages hold no text still has its title.
  void finish() {
    if (!started_ && !cleanParagraph(title_).empty()) next_.add(title_);
  }

 private:
  ParagraphSink& next_;
  std::string title_;
  bool started_ = false;
};

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ') s.remove_prefix(1);
  while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ') s.remove_suffix(1);
  return s;
}

ConversionOutcome fromZip(const ZipStatus& status) {
  return ConversionOutcome::failed(
      status.code == ZipError::kEncrypted ? ConversionStatus::Encrypted : ConversionStatus::Unreadable,
      status.message);
}

}  // namespace

ConversionOutcome convertEpub(std::string_view documentBytes, ParagraphSink& sink) {
  ZipArchive zip;
  if (ZipStatus opened = zip.open(documentBytes); !opened) {
    if (opened.code == ZipError::kNotZip) {
      return ConversionOutcome::failed(ConversionStatus::Unreadable, "not an EPUB: " + opened.message);
    }
    return fromZip(opened);
  }
  // Some writers leave the mimetype entry out; a wrong one means another format.
  if (const ZipEntry* entry = zip.find("mimetype")) {
    std::string mimetype;
    if (ZipStatus status = zip.read(*entry, mimetype); !status) return fromZip(status);
    if (trimmed(mimetype) != "application/epub+zip") {
      return ConversionOutcome::failed(ConversionStatus::Unreadable,
                                       "not an EPUB: its mimetype is \"" + std::string(trimmed(mimetype)) + "\"");
    }
  }
  EpubBook book;
  if (ConversionOutcome read = readEpubBook(zip, book); read.status != ConversionStatus::Converted) return read;
  if (book.pages.empty()) {
    return ConversionOutcome::failed(ConversionStatus::Unreadable, "damaged EPUB: the spine names no XHTML page");
  }

  std::string title;
  appendUtf8AsLatin1(title, book.title);
  TitleFirstSink titled(sink, std::move(title));
  std::string page;
  std::string firstFault;
  std::size_t pagesRead = 0, faultyPages = 0;
  for (const std::string& path : book.pages) {
    if (!sink.accepting()) break;
    ZipStatus status = zip.read(path, page);
    if (status.code == ZipError::kMissing) continue;
    if (!status) return fromZip(status);
    ++pagesRead;
    std::string error;
    // Books made by hand or by old tools often have a page that is no well-formed XML (an
    // unclosed <br>); the rest of the book is still worth reading, so such a page counts
    // up to its fault and the book goes on.
    if (!convertXhtmlPage(page, titled, error)) {
      if (faultyPages++ == 0) firstFault = path + ": " + error;
    }
  }
  if (pagesRead > 0 && faultyPages == pagesRead) {
    return ConversionOutcome::failed(ConversionStatus::Unreadable, firstFault);
  }
  titled.finish();
  return {};
}

ConversionOutcome convertEpubFile(const std::string& path, ParagraphSink& sink) {
  // The zip reader's total cap is 1 GiB of inflated data; a larger archive than that
  // would be refused by it anyway.
  std::string bytes;
  if (ConversionOutcome read = readWholeFile(path, 1ull << 30, bytes); read.status != ConversionStatus::Converted) {
    return read;
  }
  return convertEpub(bytes, sink);
}

}  // namespace tessaly
