// SPDX-License-Identifier: GPL-3.0-or-later
// The text of a PresentationML presentation (.pptx, .pptm, .potx, .potm) as paragraphs.
#pragma once

#include "converters/common/conversion.h"
#include "converters/common/paragraphsink.h"
#include "converters/ooxml/package.h"

namespace tessaly {

// The slides in the presentation's order, one paragraph per text paragraph of each
// shape and table cell, then the notes pages in the same order. Slide numbers and dates
// that placeholders generate are left out. Fails on the first damaged part.
ConversionOutcome convertPresentation(OoxmlPackage& package, ParagraphSink& sink);

}  // namespace tessaly
