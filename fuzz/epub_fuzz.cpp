// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target for the EPUB converter: any bytes convert without crash and every refusal
// names its cause, read three ways: as a book (a zip archive); as the parts of a book,
// "package document NUL page NUL page ...", stored as OEBPS/content.opf and
// OEBPS/p1.xhtml, OEBPS/p2.xhtml, ... behind a fixed container.xml, so that the package
// and page readers see mutated XML rather than mutated compressed data; and as one page.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "converters/common/paragraphsink.h"
#include "converters/epub/epubconvert.h"
#include "converters/epub/xhtmltext.h"
#include "converters/zip/testsupport/zipwriter.h"

namespace {

void check(const tessaly::ConversionOutcome& outcome) {
  if (outcome.status != tessaly::ConversionStatus::Converted && outcome.message.empty()) std::abort();
}

constexpr std::string_view kContainer =
    "<?xml version=\"1.0\"?><container version=\"1.0\" xmlns=\"urn:oasis:names:tc:opendocument:xmlns:container\">"
    "<rootfiles><rootfile full-path=\"OEBPS/content.opf\" media-type=\"application/oebps-package+xml\"/>"
    "</rootfiles></container>";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  tessaly::ParagraphList whole;
  check(tessaly::convertEpub(bytes, whole));

  tessaly::testsupport::ZipWriter zip;
  zip.add("META-INF/container.xml", kContainer, {.deflate = false});
  std::size_t start = 0;
  for (int part = 0; start <= bytes.size() && part < 16; ++part) {
    const std::size_t end = std::min(bytes.find('\0', start), bytes.size());
    const std::string name = part == 0 ? "OEBPS/content.opf" : "OEBPS/p" + std::to_string(part) + ".xhtml";
    zip.add(name, bytes.substr(start, end - start), {.deflate = false});
    start = end + 1;
  }
  tessaly::ParagraphList parts;
  check(tessaly::convertEpub(zip.finish(), parts));

  tessaly::ParagraphList page;
  std::string error;
  if (!tessaly::convertXhtmlPage(bytes, page, error) && error.empty()) std::abort();
  return 0;
}
