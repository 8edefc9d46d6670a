// SPDX-License-Identifier: GPL-3.0-or-later
// Turns one XHTML page of an EPUB into paragraphs.
#pragma once

#include <string>
#include <string_view>

#include "converters/common/paragraphsink.h"

namespace tessaly {

// Hands the paragraphs of the page's body to sink: every block element (p, h1-h6, li,
// dt, dd, td, th, div, blockquote, pre, caption, figcaption, ...) starts and ends a
// paragraph, so text directly inside a div is one too; inline elements and br join
// their text with blanks as they stand. head, script, style and template are left out.
// HTML's named character references (&nbsp;, &eacute;, &mdash;, ...) are decoded, no
// entity a DOCTYPE declares is expanded. Paragraphs without any text but blanks are not
// handed over. Returns false with "line N: cause" in error for malformed XML; the
// paragraphs before the fault have reached the sink then.
bool convertXhtmlPage(std::string_view xhtml, ParagraphSink& sink, std::string& error);

}  // namespace tessaly
