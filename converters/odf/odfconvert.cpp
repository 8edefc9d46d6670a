// SPDX-License-Identifier: GPL-3.0-or-later
// Converts an OpenDocument package: open it, then read its text parts.
#include "converters/odf/odfconvert.h"

#include "converters/common/wholefile.h"
#include "converters/odf/odfpackage.h"
#include "converters/odf/odftext.h"

namespace tessaly {

ConversionOutcome convertOdf(std::string_view documentBytes, ParagraphSink& sink) {
  OdfParts parts;
  if (ConversionOutcome opened = readOdfParts(documentBytes, parts); opened.status != ConversionStatus::Converted) {
    return opened;
  }
  return convertOdfXml(parts.content, parts.styles, sink);
}

ConversionOutcome convertOdfFile(const std::string& path, ParagraphSink& sink) {
  // The zip reader's total cap is 1 GiB of inflated data; a larger archive than that
  // would be refused by it anyway.
  std::string bytes;
  if (ConversionOutcome read = readWholeFile(path, 1ull << 30, bytes); read.status != ConversionStatus::Converted) {
    return read;
  }
  return convertOdf(bytes, sink);
}

}  // namespace tessaly
