// Turns the words of all pages of a PDF into paragraphs in reading order.
#pragma once

#include <string>
#include <vector>

#include "converters/pdf/textword.h"

namespace tessaly {

// Removes headers, footers and page numbers, splits each page into blocks (columns,
// table cells), builds lines and paragraphs, and appends the distinct header and footer
// texts after the body. Rotated text follows the body of its page. Words with
// non-finite or inverted boxes are repaired or dropped, so any input is safe.
std::vector<std::string> layoutParagraphs(std::vector<PageText> pages);

}  // namespace tessaly
