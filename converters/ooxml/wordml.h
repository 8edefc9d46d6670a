// SPDX-License-Identifier: GPL-3.0-or-later
// The text of a WordprocessingML document (.docx, .docm, .dotx, .dotm) as paragraphs.
#pragma once

#include "converters/common/conversion.h"
#include "converters/common/paragraphsink.h"
#include "converters/ooxml/package.h"

namespace tessaly {

// The body in reading order (one paragraph per paragraph, one per table cell, text boxes
// as their own paragraphs), then the headers and footers in the order the sections name
// them, the footnotes, the endnotes and the comments. Runs are joined; tabs and breaks
// become blanks; fields give their shown text only, page number fields nothing; deleted
// and moved-away text is left out. Fails on the first damaged part.
ConversionOutcome convertWordprocessing(OoxmlPackage& package, ParagraphSink& sink);

}  // namespace tessaly
