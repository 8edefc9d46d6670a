// SPDX-License-Identifier: GPL-3.0-or-later
// Converts a Markdown document into paragraphs of Latin-1 text without the markup.
#pragma once

#include <string>
#include <string_view>

#include "converters/common/conversion.h"
#include "converters/common/paragraphsink.h"

namespace tessaly {

// One paragraph per paragraph, heading, list item, quote paragraph and table row (its
// cells joined by blanks), and per line of a code block: code is kept as text, and its
// lines are no sentences, so joining them would give the sentence reader one endless
// sentence. The front matter's title comes first; the rest of the front matter is
// skipped. Inline markup is removed as renderMarkdownInline describes.
// The bytes are read as UTF-8 when they are valid UTF-8 (a byte-order mark is skipped;
// UTF-16 with a mark is read too) and as Windows-1252 otherwise.
// Never throws. Unreadable only for an empty input; a document of markup alone is
// converted into no paragraphs.
ConversionOutcome convertMarkdown(std::string_view documentBytes, ParagraphSink& sink);

// The document in the file at path, read whole (files over 1 GiB are refused).
ConversionOutcome convertMarkdownFile(const std::string& path, ParagraphSink& sink);

}  // namespace tessaly
