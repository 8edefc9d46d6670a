// Converts a Word 97-2003 document (.doc) held in memory into paragraphs of Latin-1
// text: the main text, then footnotes, endnotes, text boxes and header/footer text.
#pragma once

#include <cstdint>
#include <span>

#include "converters/common/conversion.h"

namespace tessaly {

// Never throws and never reads outside data. Status Encrypted for password-protected
// documents; Unreadable, with a message naming the reason, for damaged files, other
// formats and Word versions before Word 97.
Conversion convertWordDocument(std::span<const std::uint8_t> data);

}  // namespace tessaly
