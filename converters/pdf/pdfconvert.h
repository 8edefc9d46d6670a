// Converts a PDF file into paragraphs of Latin-1 text (poppler words, our own layout).
#pragma once

#include <span>
#include <string>

#include "converters/common/conversion.h"

namespace tessaly {

// Status Encrypted when the PDF needs a password, Unreadable when poppler cannot open it.
Conversion convertPdfFile(const std::string& path);

// The same for a PDF held in memory.
Conversion convertPdfData(std::span<const char> data);

}  // namespace tessaly
