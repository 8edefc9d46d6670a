// SPDX-License-Identifier: GPL-3.0-or-later
// Converts a Word 97-2003 document (.doc) into paragraphs of Latin-1 text: the main
// text, then footnotes, endnotes, text boxes and header/footer text.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "converters/common/conversion.h"
#include "converters/common/paragraphsink.h"
#include "converters/word/bytesource.h"

namespace tessaly {

// Never throws and never reads outside the source. The container's header, FAT and
// directory are checked before any stream is read, so a damaged file is refused after a
// few reads, whatever its size; only the WordDocument and table streams are then read
// whole. Status Encrypted for password-protected documents; Unreadable, with a message
// naming the reason, for damaged files, other formats and Word versions before Word 97
// (nothing reaches the sink then).
ConversionOutcome convertWordSource(const ByteSource& source, ParagraphSink& sink);

// The document in the file at path, read through seeks.
ConversionOutcome convertWordFile(const std::string& path, ParagraphSink& sink);

// The document held in memory, with the paragraphs collected.
Conversion convertWordDocument(std::span<const std::uint8_t> data);

}  // namespace tessaly
