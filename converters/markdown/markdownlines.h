// SPDX-License-Identifier: GPL-3.0-or-later
// What a single Markdown line is: the tests the block parser runs on each line after its
// quote markers and list indentation are removed.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tessaly {

// True when s holds only blanks and tabs.
bool isBlank(std::string_view s);
// The number of blanks s starts with.
std::size_t leadingSpaces(std::string_view s);
// s without blanks and tabs at either end.
std::string_view trimmed(std::string_view s);
// Tabs to blanks at stops of four columns, so that indentation is counted in columns.
std::string expandTabs(std::string_view line);

// Three or more "*", "-" or "_" (the same one), blanks between them allowed.
bool isThematicBreak(std::string_view s);
// "===" or "---" (no blanks between), which under a paragraph makes it a heading.
bool isSetextUnderline(std::string_view s);

struct ListMarker {
  std::size_t contentOffset = 0;  // where the item's text starts in the line
  bool ordered = false;
  bool startsWithOne = false;
  bool emptyItem = false;
};
// A bullet ("-", "+", "*") or an ordered marker ("1." or "1)", up to nine digits),
// followed by a blank or the line end; fills marker.
bool findListMarker(std::string_view s, ListMarker& marker);

// "```" or "~~~" (three or more); a backtick fence's info string has no backtick.
bool findFence(std::string_view s, char& fenceChar, std::size_t& length);

// An ATX heading ("# Title ##"): true with its text, closing hashes removed.
bool findAtxHeading(std::string_view s, std::string_view& text);

// A table row's cells: outer pipes dropped, cells trimmed, "\|" kept for the inline step.
std::vector<std::string> splitTableRow(std::string_view row);
// A table's delimiter row (cells of "-" with optional ":" at either end): true with the
// number of its columns.
bool isDelimiterRow(std::string_view s, std::size_t& columns);

// "[label]: destination ...": true with the normalized label.
bool findLinkDefinition(std::string_view s, std::string& label);

}  // namespace tessaly
