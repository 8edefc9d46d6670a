// SPDX-License-Identifier: GPL-3.0-or-later
// Converts a PDF into paragraphs of Latin-1 text (poppler words, our own layout), one
// page at a time.
#pragma once

#include <span>
#include <string>

#include "converters/common/conversion.h"
#include "converters/common/paragraphsink.h"

namespace tessaly {

// Converts the PDF file at path, handing paragraphs to sink as the pages are read;
// memory does not grow with the page count. Stops early when the sink stops accepting.
// Status Encrypted when the PDF needs a password, Unreadable when poppler cannot open it
// (nothing reaches the sink then).
ConversionOutcome convertPdfFile(const std::string& path, ParagraphSink& sink);

// The same for a PDF held in memory, with the paragraphs collected.
Conversion convertPdfData(std::span<const char> data);

}  // namespace tessaly
