// SPDX-License-Identifier: GPL-3.0-or-later
// The Markdown block parser: each line first passes the open quotes and list items, may
// open new ones, and the rest continues or starts a leaf block.
#include "converters/markdown/markdownblocks.h"

#include <cstddef>

#include "converters/markdown/markdownlines.h"

namespace tessaly {
namespace {

// Quotes and list items nested deeper than this are read as text: every line passes all
// open containers, so their number must stay small for the work to stay linear.
constexpr std::size_t kMaxContainerDepth = 64;

// Takes one line at a time and keeps the open containers and the one open leaf between calls. Code
// lines and table rows go into the document as they arrive, while paragraph text waits in
// paragraph_ until closeLeaf, so finish() must follow the last line or a trailing paragraph is
// lost.
class BlockParser {
 public:
  MarkdownDocument document;

  void line(std::string_view rawLine);
  void finish() { closeLeaf(); }

 private:
  enum class Leaf { None, Paragraph, Fenced, Indented, Table };
  struct Container {
    bool quote;                 // a block quote, else a list item
    // Counted from where the enclosing containers' text starts, because line() strips the
    // containers from the outside in.
    std::size_t contentIndent;  // list items: the column their text starts at
  };

  bool startsBlock(std::string_view s) const;
  // Items that the current line has not matched count too while line() tests for lazy
  // continuation. So "2. b" after "1. a" starts a new item instead of joining a's paragraph.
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

  // Outermost first; closing always cuts from the inner end.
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
  // The blank test comes first so that s[indent] is known to exist.
  return isBlank(s) || (indent < 4 && s[indent] == '>') || findAtxHeading(s, heading) ||
         findFence(s, fenceChar, fenceLength) || isThematicBreak(s) ||
         (findListMarker(s, marker) && mayInterruptParagraph(marker));
}

void BlockParser::line(std::string_view rawLine) {
  // With tabs expanded, offsets can serve as columns. The views below point into this string, so
  // whatever outlives the call has to be copied.
  const std::string expanded = expandTabs(rawLine);
  std::string_view rest = expanded;

  std::size_t matched = 0;
  // Stops at the first container the line does not continue, so matched counts an unbroken run
  // from the outermost. A blank line passes through list items but ends a quote, which needs its
  // ">".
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

  // Handled before new containers are looked for, so "> x" or "- x" inside a fence stays code. A
  // closing fence needs the opening character, at least the opening length and only blanks after
  // it.
  if (leaf_ == Leaf::Fenced) {
    char fenceChar;
    std::size_t length;
    if (findFence(rest, fenceChar, length) && fenceChar == fenceChar_ && length >= fenceLength_ &&
        isBlank(rest.substr(leadingSpaces(rest) + length))) {
      closeLeaf();
    } else {
      // Removes at most the opening fence's own indent: with a fence indented by 2, a line
      // indented by 5 keeps 3 spaces.
      std::size_t strip = std::min(leadingSpaces(rest), fenceIndent_);
      addBlock(MarkdownBlock::Kind::Code, std::string(rest.substr(strip)));
    }
    return;
  }

  // One line may open several containers, as "> - a" does. Thematic breaks are ruled out first
  // because "* * *" also looks like a list item.
  for (;;) {
    std::size_t indent = leadingSpaces(rest);
    if (open_.size() >= kMaxContainerDepth || indent >= 4 || isThematicBreak(rest) ||
        (leaf_ == Leaf::Paragraph && isSetextUnderline(rest)))
      break;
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
      // The offset may lie beyond the end of an item without text, hence the limit.
      rest.remove_prefix(std::min(marker.contentOffset, rest.size()));
      std::size_t at = leadingSpaces(rest);
      std::string_view task = rest.substr(at);
      // A task box is dropped from the text: "[x] milk" leaves " milk", while "[x]milk" is kept
      // whole.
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
    // Indented code survives a blank line, though no block is added for it.
    if (leaf_ != Leaf::Indented) closeLeaf();
    return;
  }
  std::size_t indent = leadingSpaces(s);
  // Under an open paragraph a deep indent is mere continuation, not code.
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
  // The fields can be overwritten here because line() never passes a line on while a fence is
  // open. Text after the opening fence is not kept.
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
  // A table lasts as long as its lines contain "|"; the first one without ends it and is then read
  // as ordinary text.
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
  // A header row is recognised one line late: "a | b" is held as a paragraph until "--- | ---"
  // follows with the same two columns. The delimiter row itself yields no block.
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
  // The clear below also gives the moved-from string a known state for the next paragraph.
  if (leaf_ == Leaf::Paragraph) addBlock(MarkdownBlock::Kind::Inline, std::move(paragraph_));
  paragraph_.clear();
  paragraphLines_ = 0;
  leaf_ = Leaf::None;
}

// The front matter's end (the offset after its closing line), or 0 when there is none.
std::size_t readFrontMatter(std::string_view text, MarkdownDocument& document) {
  // Returns the line without trailing blanks and sets next past its line end, with "\r\n" counted
  // as one: for "---\r\nx" next is 5.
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
      // The title is added only once the closing line is found, so unclosed front matter leaves
      // the document untouched.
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
      // The size test keeps a single quote character from counting as both opening and closing
      // quote.
      if (value.size() >= 2 && (value[0] == '"' || value[0] == '\'') && value.back() == value[0])
        value = value.substr(1, value.size() - 2);
      title = std::string(value);
    }
    pos = next;
  }
  return 0;  // never closed: the "---" is a thematic break
}

}  // namespace

// A blank is written only when another character follows, so runs shrink to one space and the ends
// are trimmed: " Foo \n BAR " gives "foo bar". Only ASCII letters change case.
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
  // A last line without a line end is still parsed, and a final line end adds no empty line.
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
