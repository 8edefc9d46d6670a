// SPDX-License-Identifier: GPL-3.0-or-later
// Turns the XML of an OpenDocument package (content.xml, styles.xml) into paragraphs.
#pragma once

#include <string_view>

#include "converters/common/conversion.h"
#include "converters/common/paragraphsink.h"

namespace tessaly {

// Hands the paragraphs of a document's content.xml to sink, in reading order, then the
// text of the page headers and footers in stylesXml (text documents only; each distinct
// paragraph once; page numbers left out). Text documents: every paragraph, heading,
// list item and table cell paragraph is one paragraph; footnotes, endnotes and comments
// follow the body, in their order. Spreadsheets: one paragraph per row, cells joined by
// a blank; a repeated cell or row counts once. Presentations and drawings: per page the
// text of its frames in order, then its speaker notes. Space, tab and line-break
// elements become blanks; deleted text kept for change tracking is left out.
// Unreadable, with "<part>: <cause>", when either XML is malformed; paragraphs found
// before the fault have reached the sink by then. Stops early once the sink stops
// accepting.
ConversionOutcome convertOdfXml(std::string_view contentXml, std::string_view stylesXml, ParagraphSink& sink);

}  // namespace tessaly
