// Finds running headers, footers and page numbers: lines near the top or bottom edge
// that repeat on several pages, and page-number lines on any page.
#pragma once

#include <string>
#include <vector>

#include "converters/pdf/textword.h"

namespace tessaly {

// Removes the words of header, footer and page-number lines from pages. Returns the
// header and footer texts (page numbers left out) in the order first seen, once per text
// with its digits ignored ("Kapitel 3" on page 3 stands for all chapters), so
// that the caller can keep them once after the body text.
std::vector<std::string> removePageFurniture(std::vector<PageText>& pages);

}  // namespace tessaly
