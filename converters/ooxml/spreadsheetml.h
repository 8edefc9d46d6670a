// SPDX-License-Identifier: GPL-3.0-or-later
// The text of a SpreadsheetML workbook (.xlsx, .xlsm, .xltx, .xltm) as paragraphs.
#pragma once

#include "converters/common/conversion.h"
#include "converters/common/paragraphsink.h"
#include "converters/ooxml/package.h"

namespace tessaly {

// The worksheets in the workbook's order, one paragraph per row: the cells' values
// joined by blanks, shared and inline strings as their text, numbers as the file
// writes them, formulas left out (their cached values are read). Fails on the first
// damaged part.
ConversionOutcome convertSpreadsheet(OoxmlPackage& package, ParagraphSink& sink);

}  // namespace tessaly
