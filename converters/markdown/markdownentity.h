// SPDX-License-Identifier: GPL-3.0-or-later
// Character references in Markdown text, decoded into Latin-1.
#pragma once

#include <string>
#include <string_view>

namespace tessaly {

// Appends the Latin-1 form (see appendLatin1) of the reference name, the text between
// "&" and ";": a decimal ("#228") or hexadecimal ("#xE4") code point, the HTML names of
// the Latin-1 characters, and the typographic names (quotes, dashes, "euro", "hellip",
// "trade" ...). False, with out unchanged, for any other name; code point 0 and values
// past U+10FFFF give U+FFFD.
bool appendMarkdownEntity(std::string& out, std::string_view name);

}  // namespace tessaly
