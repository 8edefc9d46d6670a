// SPDX-License-Identifier: GPL-3.0-or-later
// Converts an RTF document into paragraphs of Latin-1 text: the body in order, then the
// text of footnotes, comments, headers and footers.
#pragma once

#include <string>
#include <string_view>

#include "converters/common/conversion.h"
#include "converters/common/paragraphsink.h"

namespace tessaly {

// Groups nested deeper than this make the document unreadable.
inline constexpr int kMaxRtfGroupDepth = 1000;

// Reads the document in documentBytes, which must start with "{\rtf" (blanks and line
// ends before it are allowed). Paragraphs end at \par, \sect, \page and at every table
// cell and row; \tab and \line are blanks. Groups without document text (font, colour
// and style tables, document properties, pictures, object data, bookmarks, list
// numbers, every "\*" destination but a field's code) are skipped, as are field codes
// and hidden (\v) text, and the shown page numbers of PAGE and NUMPAGES fields. \'hh is
// read in the code page of the current font's character set or of the document; \uN
// with its \ucN fallback characters skipped. Text of footnotes, comments, headers and
// footers follows the body, a paragraph each; a header or footer paragraph that
// several sections repeat comes once.
// Never throws and never reads outside documentBytes. Unreadable with a one-line
// reason for an empty input, an input that is not RTF, groups nested deeper than
// kMaxRtfGroupDepth and a document that ends inside a group (truncated); paragraphs
// found before a late error may already be in the sink. A document without text is
// converted into no paragraphs.
ConversionOutcome convertRtf(std::string_view documentBytes, ParagraphSink& sink);

// The document in the file at path, read whole (files over 1 GiB are refused).
ConversionOutcome convertRtfFile(const std::string& path, ParagraphSink& sink);

}  // namespace tessaly
