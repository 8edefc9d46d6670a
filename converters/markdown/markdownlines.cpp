// SPDX-License-Identifier: GPL-3.0-or-later
// The line tests of the Markdown block parser.
#include "converters/markdown/markdownlines.h"

#include "converters/markdown/markdownblocks.h"

namespace tessaly {
namespace {

// Decides what one Markdown line is and hands back the parts it found through reference
// parameters. The functions keep no state, so they can be called in any order, but indentation is
// counted in blanks only, so a line must have gone through expandTabs first. One line can pass
// several tests: "---" is a thematic break, a setext underline and a delimiter row of one column,
// and "* * *" is also a bullet, so the order in which a caller asks decides the result.
bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

bool isBlank(std::string_view s) { return s.find_first_not_of(" \t") == std::string_view::npos; }

std::size_t leadingSpaces(std::string_view s) {
  std::size_t n = 0;
  while (n < s.size() && s[n] == ' ') ++n;
  return n;
}

std::string_view trimmed(std::string_view s) {
  std::size_t start = s.find_first_not_of(" \t");
  if (start == std::string_view::npos) return {};
  std::size_t end = s.find_last_not_of(" \t");
  return s.substr(start, end - start + 1);
}

std::string expandTabs(std::string_view line) {
  std::string out;
  out.reserve(line.size());
  for (char c : line) {
    if (c == '\t') {
      // The output size serves as the column, so one byte must be one column. The do loop adds a
      // blank before it tests, so a tab already at a stop still moves on: "ab" plus a tab ends at
      // 4, "abcd" plus a tab at 8.
      do out += ' '; while (out.size() % 4 != 0);
    } else {
      out += c;
    }
  }
  return out;
}

bool isThematicBreak(std::string_view s) {
  s = trimmed(s);
  if (s.empty() || (s[0] != '*' && s[0] != '-' && s[0] != '_')) return false;
  int count = 0;
  for (char c : s) {
    if (c == s[0]) ++count;
    else if (c != ' ' && c != '\t') return false;
  }
  return count >= 3;
}

bool isSetextUnderline(std::string_view s) {
  if (leadingSpaces(s) >= 4) return false;
  s = trimmed(s);
  if (s.empty() || (s[0] != '=' && s[0] != '-')) return false;
  // A single "=" or "-" is enough, while an inner blank as in "- -" fails.
  return s.find_first_not_of(s[0]) == std::string_view::npos;
}

// Pass a fresh marker: ordered and startsWithOne are only ever set to true here, and "1.x" sets
// them before it is refused.
bool findListMarker(std::string_view s, ListMarker& marker) {
  std::size_t indent = leadingSpaces(s);
  if (indent >= 4 || indent >= s.size()) return false;
  std::size_t pos = indent;
  if (s[pos] == '-' || s[pos] == '+' || s[pos] == '*') {
    ++pos;
  } else {
    std::size_t digits = 0;
    while (pos < s.size() && isDigit(s[pos]) && digits < 10) ++pos, ++digits;
    // The loop takes up to ten digits so that a tenth can be seen and refused here.
    if (digits == 0 || digits > 9 || pos >= s.size() || (s[pos] != '.' && s[pos] != ')')) return false;
    marker.ordered = true;
    marker.startsWithOne = digits == 1 && s[indent] == '1';
    ++pos;
  }
  if (pos < s.size() && s[pos] != ' ') return false;
  std::size_t spaces = 0;
  while (pos + spaces < s.size() && s[pos + spaces] == ' ') ++spaces;
  // "-   a" has its text at offset 4. "-     a" has five blanks, so the offset is 2 and four
  // blanks stay as code indentation. For a bare "-" the offset is 2 in a line of size 1, so
  // compare it with the size before cutting the line there.
  marker.emptyItem = pos + spaces >= s.size();
  // Five or more blanks after the marker start an indented code block in the item.
  marker.contentOffset = pos + (marker.emptyItem || spaces >= 5 ? 1 : spaces);
  return true;
}

bool findFence(std::string_view s, char& fenceChar, std::size_t& length) {
  std::size_t indent = leadingSpaces(s);
  if (indent >= 4 || indent >= s.size() || (s[indent] != '`' && s[indent] != '~')) return false;
  std::size_t n = 0;
  while (indent + n < s.size() && s[indent + n] == s[indent]) ++n;
  if (n < 3) return false;
  // Without this test a line such as "```a```", which is an inline code span, would open a block.
  if (s[indent] == '`' && s.substr(indent + n).find('`') != std::string_view::npos) return false;
  fenceChar = s[indent];
  length = n;
  return true;
}

bool findAtxHeading(std::string_view s, std::string_view& text) {
  std::size_t indent = leadingSpaces(s);
  if (indent >= 4) return false;
  std::size_t level = 0;
  while (indent + level < s.size() && s[indent + level] == '#') ++level;
  if (level == 0 || level > 6) return false;
  std::size_t pos = indent + level;
  if (pos < s.size() && s[pos] != ' ') return false;
  text = trimmed(s.substr(pos));
  // A closing run of "#" goes when a blank precedes it (or it is all there is).
  std::size_t end = text.size();
  while (end > 0 && text[end - 1] == '#') --end;
  // "Title ##" becomes "Title", but "C#" keeps its hash because no blank precedes it. The text is
  // a view into s and lives no longer than the line.
  if (end == 0) text = {};
  else if (end < text.size() && text[end - 1] == ' ') text = trimmed(text.substr(0, end));
  return true;
}

std::vector<std::string> splitTableRow(std::string_view row) {
  row = trimmed(row);
  if (!row.empty() && row.front() == '|') row.remove_prefix(1);
  if (!row.empty() && row.back() == '|' && (row.size() < 2 || row[row.size() - 2] != '\\')) row.remove_suffix(1);
  std::vector<std::string> cells;
  std::string cell;
  for (std::size_t i = 0; i < row.size(); ++i) {
    if (row[i] == '\\' && i + 1 < row.size()) {
      // Both characters are taken together, so "\|" does not end a cell, while the pipe after an
      // escaped backslash does.
      cell += row[i];
      cell += row[++i];
    } else if (row[i] == '|') {
      cells.emplace_back(trimmed(cell));
      cell.clear();
    } else {
      cell += row[i];
    }
  }
  // The last cell has no pipe after it, so it is added here; an empty row therefore gives one
  // empty cell.
  cells.emplace_back(trimmed(cell));
  return cells;
}

bool isDelimiterRow(std::string_view s, std::size_t& columns) {
  if (s.find('-') == std::string_view::npos) return false;
  if (s.find('|') == std::string_view::npos && trimmed(s).find(' ') != std::string_view::npos) return false;
  std::vector<std::string> cells = splitTableRow(s);
  for (const std::string& cell : cells) {
    std::string_view c = cell;
    if (!c.empty() && c.front() == ':') c.remove_prefix(1);
    if (!c.empty() && c.back() == ':') c.remove_suffix(1);
    // A cell needs at least one "-": ":-:" passes, "::" is empty by now and fails.
    if (c.empty() || c.find_first_not_of('-') != std::string_view::npos) return false;
  }
  columns = cells.size();
  return true;
}

bool findLinkDefinition(std::string_view s, std::string& label) {
  s = trimmed(s);
  if (s.size() < 4 || s[0] != '[') return false;
  std::size_t i = 1;
  for (; i < s.size() && s[i] != ']'; ++i) {
    if (s[i] == '[') return false;
    // Skipping the escaped character keeps "\]" from ending the label; i may then run past the
    // end, which the next test catches.
    if (s[i] == '\\') ++i;
  }
  if (i >= s.size() || i == 1 || i + 1 >= s.size() || s[i + 1] != ':') return false;
  if (isBlank(s.substr(i + 2))) return false;
  label = normalizeLinkLabel(s.substr(1, i - 1));
  return !label.empty();
}

}  // namespace tessaly
