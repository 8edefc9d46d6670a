// SPDX-License-Identifier: GPL-3.0-or-later
// Tag normalization: every tag the HTML reader meets is rewritten to one of a few
// canonical forms, which decide whether it ends a sentence or changes the reader state.
#pragma once

namespace tessaly {

// Rewrites the zero-terminated tag ("<" ... ">") in place by the first rule of the
// 45-rule table that matches (case-insensitively, either as a prefix or as the whole tag
// including ">"). A tag that matches no rule becomes "<". The buffer must hold at least
// 9 bytes (the longest result, "</script", and its terminator).
void normalizeTag(char* tag);

// True for the normalized tags that end a sentence: "<p", "</p", "<h", "</h", "<dl",
// "</dl", "<dt", "<li", "</li", "<ol", "</ol", "<option", "<td", "</td", "<th", "</th",
// "<tr", "</tr", "<ul", "</ul".
bool isSentenceEndingTag(const char* normalizedTag);

}  // namespace tessaly
