// SPDX-License-Identifier: GPL-3.0-or-later
// Converts an EPUB book into paragraphs of Latin-1 text: its XHTML pages in the spine's
// reading order.
#pragma once

#include <string>
#include <string_view>

#include "converters/common/conversion.h"
#include "converters/common/paragraphsink.h"

namespace tessaly {

// The book held in memory. Never throws; bounded by the zip reader's caps and the XML
// reader's nesting limit. The package's title comes first unless the first page already
// starts with it (most books have a title page); then every page of the spine in order,
// as convertXhtmlPage (xhtmltext.h) reads it. A page the spine names but the archive
// lacks is passed over; a page that is not well-formed XML gives its text up to the
// fault. Encrypted for a book whose pages are encrypted (DRM); Unreadable, with a
// message naming the entry and the cause, when every page is malformed or the package
// cannot be read.
ConversionOutcome convertEpub(std::string_view documentBytes, ParagraphSink& sink);

// The book in the file at path, read whole into memory (files above 1 GiB are refused).
ConversionOutcome convertEpubFile(const std::string& path, ParagraphSink& sink);

}  // namespace tessaly
