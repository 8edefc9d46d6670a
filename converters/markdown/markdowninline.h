// SPDX-License-Identifier: GPL-3.0-or-later
// The text of a Markdown paragraph without its inline markup: emphasis, code spans,
// links and images, autolinks, HTML tags, entities and backslash escapes.
#pragma once

#include <set>
#include <string>
#include <string_view>

namespace tessaly {

// Links and images nested deeper than this keep their brackets as text.
inline constexpr int kMaxMarkdownLinkNesting = 16;

// The shown text of text (Latin-1, lines joined by "\n"):
// - "*", "_" and "~~" runs are removed where they open or close emphasis or
//   strikethrough by the rules of CommonMark and GitHub (so "2 * 3" and "snake_case"
//   keep theirs); unmatched runs stay as text;
// - code spans give their text as it is; a backslash escape gives the character;
// - links and images give their text ("[text](url)", "[text][label]", "[label]" when
//   linkLabels holds the normalized label, "![alt](src)"); autolinks give the address;
// - HTML tags and comments are removed (tags of blocks and line breaks leave a blank);
// - entities ("&amp;", "&#228;", "&#xE4;" and the common typographic names) give their
//   character in Latin-1 (see appendLatin1);
// - line ends, hard or soft, become blanks.
// Work is linear in the size of text for every input.
std::string renderMarkdownInline(std::string_view text, const std::set<std::string>& linkLabels);

}  // namespace tessaly
