// SPDX-License-Identifier: GPL-3.0-or-later
// Recognises the text of a page-number line ("12", "- 12 -", "Seite 3 von 10", "Page 3").
#pragma once

#include <string_view>

namespace tessaly {

// True when latin1Text consists only of page numbers and the words around them: numbers,
// the words "Seite", "Page", "S.", "p.", "von", "of", and the marks - / | ( ) [ ] .
// It must hold at least one number and at most two. Case-insensitive.
bool isPageNumberText(std::string_view latin1Text);

}  // namespace tessaly
