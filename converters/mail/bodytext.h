// SPDX-License-Identifier: GPL-3.0-or-later
// The text parts of a mail, already decoded to Latin-1, as paragraphs: plain text by its
// blank lines, HTML through text extraction's HTML reader.
#pragma once

#include <string_view>

#include "converters/common/paragraphsink.h"

namespace tessaly {

// Plain text: lines run together into paragraphs, which blank lines end. Quoting marks
// ("> ", "> > ") are left out, and a change of quoting depth ends a paragraph as well, so
// a quoted reply never merges with the answer to it; ">From " is a quoted "From " line,
// no quotation. The signature, from a line "-- " to
// the end of the part, is left out: repeated in every mail of its writer, it would make
// all of them look alike to the index.
void addPlainTextParagraphs(std::string_view latin1Text, ParagraphSink& sink);

// HTML: the sentences text extraction's HTML reader finds (markup, scripts and styles
// removed, references decoded), one paragraph each. Bounded by the reader's limits.
void addHtmlParagraphs(std::string_view latin1Html, ParagraphSink& sink);

}  // namespace tessaly
