// SPDX-License-Identifier: GPL-3.0-or-later
// The Markdown block parser: each line first passes the open quotes and list items, may
// open new ones, and the rest continues or starts a leaf block.
#include "converters/markdown/markdownblocks.h"

#include <cstddef>

namespace tessaly {
namespace {

bool isBlank(std::string_view s) { return s.find_first_not_of(" \t") == std::string_view::npos; }

std::size_t leadingSpaces(std::string_view s) {
  std::size_t n = 0;
  while (n < s.size() && s[n] == ' ') ++n;
  return n;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view trimmed(std::string_view s) {
  std::size_t start = s.find_first_not_of(" \t");
  if (start == std::string_view::npos) return {};
  std::size_t end = s.find_last_not_of(" \t");
  return s.substr(start, end - start + 1);
}

// Tabs to blanks at stops of four columns, so that indentation is counted in columns.
std::string expandTabs(std::string_view line) {
  std::string out;
  out.reserve(line.size());
  for (char c : line) {
    if (c == '\t') {
      do out += ' '; while (out.size() % 4 != 0);
    } else {
      out += c;
    }
  }
  return out;
}

// Three or more "*", "-" or "_" (the same one), blanks between them allowed.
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

// "===" or "---" under a paragraph: the paragraph is a heading.
bool isSetextUnderline(std::string_view s) {
  if (leadingSpaces(s) >= 4) return false;
  s = trimmed(s);
  if (s.empty() || (s[0] != '=' && s[0] != '-')) return false;
  return s.find_first_not_of(s[0]) == std::string_view::npos;
}

struct ListMarker {
  std::size_t contentOffset = 0;  // where the item's text starts in the line
  bool ordered = false;
  bool startsWithOne = false;
  bool emptyItem = false;
};

// A bullet ("-", "+", "*") or an ordered marker ("1." or "1)", up to nine digits),
// followed by a blank or the line end. s starts after the container prefixes.
bool findListMarker(std::string_view s, ListMarker& marker) {
  std::size_t indent = leadingSpaces(s);
  if (indent >= 4 || indent >= s.size()) return false;
  std::size_t pos = indent;
  if (s[pos] == '-' || s[pos] == '+' || s[pos] == '*') {
    ++pos;
  } else {
    std::size_t digits = 0;
    while (pos < s.size() && isDigit(s[pos]) && digits < 10) ++pos, ++digits;
    if (digits == 0 || digits > 9 || pos >= s.size() || (s[pos] != '.' && s[pos] != ')')) return false;
    marker.ordered = true;
    marker.startsWithOne = digits == 1 && s[indent] == '1';
    ++pos;
  }
  if (pos < s.size() && s[pos] != ' ') return false;
  std::size_t spaces = 0;
  while (pos + spaces < s.size() && s[pos + spaces] == ' ') ++spaces;
  marker.emptyItem = pos + spaces >= s.size();
  // Five or more blanks after the marker start an indented code block in the item.
  marker.contentOffset = pos + (marker.emptyItem || spaces >= 5 ? 1 : spaces);
  return true;
}

// "```" or "~~~" (three or more); a backtick fence's info string has no backtick.
bool findFence(std::string_view s, char& fenceChar, std::size_t& length) {
  std::size_t indent = leadingSpaces(s);
  if (indent >= 4 || indent >= s.size() || (s[indent] != '`' && s[indent] != '~')) return false;
  std::size_t n = 0;
  while (indent + n < s.size() && s[indent + n] == s[indent]) ++n;
  if (n < 3) return false;
  if (s[indent] == '`' && s.substr(indent + n).find('`') != std::string_view::npos) return false;
  fenceChar = s[indent];
  length = n;
  return true;
}

// The text of an ATX heading ("# Title ##"), or false.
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
  if (end == 0) text = {};
  else if (end < text.size() && text[end - 1] == ' ') text = trimmed(text.substr(0, end));
  return true;
}

// Splits a table row into its cells: outer pipes dropped, "\|" kept for the inline step.
std::vector<std::string> splitTableRow(std::string_view row) {
  row = trimmed(row);
  if (!row.empty() && row.front() == '|') row.remove_prefix(1);
  if (!row.empty() && row.back() == '|' && (row.size() < 2 || row[row.size() - 2] != '\\')) row.remove_suffix(1);
  std::vector<std::string> cells;
  std::string cell;
  for (std::size_t i = 0; i < row.size(); ++i) {
    if (row[i] == '\\' && i + 1 < row.size()) {
      cell += row[i];
      cell += row[++i];
    } else if (row[i] == '|') {
      cells.emplace_back(trimmed(cell));
      cell.clear();
    } else {
      cell += row[i];
    }
  }
  cells.emplace_back(trimmed(cell));
  return cells;
}

// A table's delimiter row: cells of "-" with optional ":" at either end.
bool isDelimiterRow(std::string_view s, std::size_t& columns) {
  if (s.find('-') == std::string_view::npos) return false;
  if (s.find('|') == std::string_view::npos && trimmed(s).find(' ') != std::string_view::npos) return false;
  std::vector<std::string> cells = splitTableRow(s);
  for (const std::string& cell : cells) {
    std::string_view c = cell;
    if (!c.empty() && c.front() == ':') c.remove_prefix(1);
    if (!c.empty() && c.back() == ':') c.remove_suffix(1);
    if (c.empty() || c.find_first_not_of('-') != std::string_view::npos) return false;
  }
  columns = cells.size();
  return true;
}

// "[label]: destination ...": the normalized label, or false.
bool findLinkDefinition(std::string_view s, std::string& label) {
  s = trimmed(s);
  if (s.size() < 4 || s[0] != '[') return false;
  std::size_t i = 1;
  for (; i < s.size() && s[i] != ']'; ++i) {
    if (s[i] == '[') return false;
    if (s[i] == '\\') ++i;
  }
  if (i >= s.size() || i == 1 || i + 1 >= s.size() || s[i + 1] != ':') return false;
  if (isBlank(s.substr(i + 2))) return false;
  label = normalizeLinkLabel(s.substr(1, i - 1));
  return !label.empty();
}

class BlockParser {
 public:
  MarkdownDocument document;

  void line(std::string_view rawLine);
  void finish() { closeLeaf(); }

 private:
  enum class Leaf { None, Paragraph, Fenced, Indented, Table };
  struct Container {
    bool quote;                 // a block quote, else a list item
    std::size_t contentIndent;  // list items: the column their text starts at
  };

  bool startsBlock(std::string_view s) const;
  bool inListItem() const {
    for (const Container& c : open_)
      if (!c.quote) return true;
    return false;
  }
  // A list item may interrupt a paragraph when it has text and, as the first item of a
  // numbered list, starts at 1: "in 2024. we ..." is no list. In a list, any item may.
  bool mayInterruptParagraph(const ListMarker& marker) const {
    return !marker.emptyItem && (!marker.ordered || marker.startsWithOne || inListItem());
  }
  void leafLine(std::string_view s);
  void closeLeaf();
  void addBlock(MarkdownBlock::Kind kind, std::string text) {
    MarkdownBlock block;
    block.kind = kind;
    block.text = std::move(text);
    document.blocks.push_back(std::move(block));
  }

  std::vector<Container> open_;
  Leaf leaf_ = Leaf::None;
  std::string paragraph_;
  std::size_t paragraphLines_ = 0;
  char fenceChar_ = 0;
  std::size_t fenceLength_ = 0;
  std::size_t fenceIndent_ = 0;
};

bool BlockParser::startsBlock(std::string_view s) const {
  std::string_view heading;
  char fenceChar;
  std::size_t fenceLength;
  ListMarker marker;
  std::size_t indent = leadingSpaces(s);
  return isBlank(s) || (indent < 4 && s[indent] == '>') || findAtxHeading(s, heading) ||
         findFence(s, fenceChar, fenceLength) || isThematicBreak(s) ||
         (findListMarker(s, marker) && mayInterruptParagraph(marker));
}

void BlockParser::line(std::string_view rawLine) {
  const std::string expanded = expandTabs(rawLine);
  std::string_view rest = expanded;

  std::size_t matched = 0;
  for (const Container& container : open_) {
    if (container.quote) {
      std::size_t indent = leadingSpaces(rest);
      if (indent >= 4 || indent >= rest.size() || rest[indent] != '>') break;
      rest.remove_prefix(indent + 1);
      if (!rest.empty() && rest[0] == ' ') rest.remove_prefix(1);
    } else if (isBlank(rest)) {
      rest = {};
    } else if (leadingSpaces(rest) >= container.contentIndent) {
      rest.remove_prefix(container.contentIndent);
    } else {
      break;
    }
    ++matched;
  }
  if (matched < open_.size()) {
    // A paragraph goes on in a line that lacks the quote marker or the item's indent
    // when the line starts nothing else ("lazy" continuation).
    if (leaf_ == Leaf::Paragraph && !startsBlock(rest) && !isSetextUnderline(rest)) {
      leafLine(rest);
      return;
    }
    closeLeaf();
    open_.resize(matched);
  }

  if (leaf_ == Leaf::Fenced) {
    char fenceChar;
    std::size_t length;
    if (findFence(rest, fenceChar, length) && fenceChar == fenceChar_ && length >= fenceLength_ &&
        isBlank(rest.substr(leadingSpaces(rest) + length))) {
      closeLeaf();
    } else {
      std::size_t strip = std::min(leadingSpaces(rest), fenceIndent_);
      addBlock(MarkdownBlock::Kind::Code, std::string(rest.substr(strip)));
    }
    return;
  }

  for (;;) {
    std::size_t indent = leadingSpaces(rest);
    if (indent >= 4 || isThematicBreak(rest) || (leaf_ == Leaf::Paragraph && isSetextUnderline(rest))) break;
    if (indent < rest.size() && rest[indent] == '>') {
      closeLeaf();
      open_.push_back({true, 0});
      rest.remove_prefix(indent + 1);
      if (!rest.empty() && rest[0] == ' ') rest.remove_prefix(1);
      continue;
    }
    ListMarker marker;
    if (findListMarker(rest, marker)) {
      if (leaf_ == Leaf::Paragraph && !mayInterruptParagraph(marker)) break;
      closeLeaf();
      open_.push_back({false, marker.contentOffset});
      rest.remove_prefix(std::min(marker.contentOffset, rest.size()));
      std::size_t at = leadingSpaces(rest);
      std::string_view task = rest.substr(at);
      if (task.size() >= 3 && task[0] == '[' && (task[1] == ' ' || task[1] == 'x' || task[1] == 'X') &&
          task[2] == ']' && (task.size() == 3 || task[3] == ' ')) {
        rest.remove_prefix(at + 3);
      }
      continue;
    }
    break;
  }
  leafLine(rest);
}

void BlockParser::leafLine(std::string_view s) {
  if (isBlank(s)) {
    if (leaf_ != Leaf::Indented) closeLeaf();
    return;
  }
  std::size_t indent = leadingSpaces(s);
  if (indent >= 4 && leaf_ != Leaf::Paragraph) {
    if (leaf_ != Leaf::Indented) closeLeaf();
    leaf_ = Leaf::Indented;
    addBlock(MarkdownBlock::Kind::Code, std::string(s.substr(4)));
    return;
  }
  if (leaf_ == Leaf::Indented) closeLeaf();

  std::string_view heading;
  if (findAtxHeading(s, heading)) {
    closeLeaf();
    addBlock(MarkdownBlock::Kind::Inline, std::string(heading));
    return;
  }
  if (findFence(s, fenceChar_, fenceLength_)) {
    closeLeaf();
    leaf_ = Leaf::Fenced;
    fenceIndent_ = indent;
    return;
  }
  if (leaf_ == Leaf::Paragraph && isSetextUnderline(s)) {
    closeLeaf();  // the paragraph's text is the heading's
    return;
  }
  if (isThematicBreak(s)) {
    closeLeaf();
    return;
  }
  std::size_t columns = 0;
  if (leaf_ == Leaf::Table) {
    if (s.find('|') != std::string_view::npos) {
      MarkdownBlock row;
      row.kind = MarkdownBlock::Kind::TableRow;
      row.cells = splitTableRow(s);
      document.blocks.push_back(std::move(row));
      return;
    }
    closeLeaf();
  }
  if (leaf_ == Leaf::Paragraph && paragraphLines_ == 1 && paragraph_.find('|') != std::string::npos &&
      isDelimiterRow(s, columns) && splitTableRow(paragraph_).size() == columns) {
    MarkdownBlock header;
    header.kind = MarkdownBlock::Kind::TableRow;
    header.cells = splitTableRow(paragraph_);
    document.blocks.push_back(std::move(header));
    paragraph_.clear();
    paragraphLines_ = 0;
    leaf_ = Leaf::Table;
    return;
  }
  std::string label;
  if (leaf_ != Leaf::Paragraph && findLinkDefinition(s, label)) {
    document.linkLabels.insert(std::move(label));
    return;
  }
  if (leaf_ == Leaf::Paragraph) {
    paragraph_ += '\n';
  } else {
    leaf_ = Leaf::Paragraph;
  }
  paragraph_ += s.substr(indent);
  ++paragraphLines_;
}

void BlockParser::closeLeaf() {
  if (leaf_ == Leaf::Paragraph) addBlock(MarkdownBlock::Kind::Inline, std::move(paragraph_));
  paragraph_.clear();
  paragraphLines_ = 0;
  leaf_ = Leaf::None;
}

// The front matter's end (the offset after its closing line), or 0 when there is none.
std::size_t readFrontMatter(std::string_view text, MarkdownDocument& document) {
  auto lineAt = [&](std::size_t pos, std::size_t& next) {
    std::size_t end = text.find_first_of("\r\n", pos);
    if (end == std::string_view::npos) end = text.size();
    next = end;
    if (next < text.size()) next += (text[next] == '\r' && next + 1 < text.size() && text[next + 1] == '\n') ? 2 : 1;
    std::string_view line = text.substr(pos, end - pos);
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
    return line;
  };
  std::size_t pos = 0;
  if (lineAt(0, pos) != "---") return 0;
  std::string title;
  while (pos < text.size()) {
    std::size_t next;
    std::string_view line = lineAt(pos, next);
    if (line == "---" || line == "...") {
      if (!title.empty()) {
        MarkdownBlock block;
        block.kind = MarkdownBlock::Kind::Title;
        block.text = std::move(title);
        document.blocks.push_back(std::move(block));
      }
      return next;
    }
    if (line.substr(0, 6) == "title:") {
      std::string_view value = trimmed(line.substr(6));
      if (value.size() >= 2 && (value[0] == '"' || value[0] == '\'') && value.back() == value[0])
        value = value.substr(1, value.size() - 2);
      title = std::string(value);
    }
    pos = next;
  }
  return 0;  // never closed: the "---" is a thematic break
}

}  // namespace

std::string normalizeLinkLabel(std::string_view label) {
  std::string out;
  bool blank = false;
  for (char c : label) {
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
      blank = !out.empty();
      continue;
    }
    if (blank) out += ' ';
    blank = false;
    out += (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
  }
  return out;
}

MarkdownDocument parseMarkdownBlocks(std::string_view text) {
  BlockParser parser;
  std::size_t pos = readFrontMatter(text, parser.document);
  while (pos < text.size()) {
    std::size_t end = text.find_first_of("\r\n", pos);
    if (end == std::string_view::npos) end = text.size();
    parser.line(text.substr(pos, end - pos));
    pos = end;
    if (pos < text.size()) pos += (text[pos] == '\r' && pos + 1 < text.size() && text[pos + 1] == '\n') ? 2 : 1;
  }
  parser.finish();
  return std::move(parser.document);
}

}  // namespace tessaly
