// SPDX-License-Identifier: GPL-3.0-or-later
// The block structure of a Markdown document (CommonMark with GitHub's tables): which
// lines form headings, paragraphs, list items, quotes, code and table rows.
#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace tessaly {

struct MarkdownBlock {
  enum class Kind {
    Inline,    // text with inline markup: a paragraph, heading, list item or quote
    Code,      // one line of a code block, shown as it is
    TableRow,  // the cells of one table row, each with inline markup
    Title,     // the title from the front matter, plain text
  };
  Kind kind = Kind::Inline;
  std::string text;                // Inline, Code, Title: lines joined by "\n"
  std::vector<std::string> cells;  // TableRow
};

struct MarkdownDocument {
  std::vector<MarkdownBlock> blocks;
  // The labels of the link reference definitions, normalized (see normalizeLinkLabel).
  std::set<std::string> linkLabels;
};

// The blocks of text, which is Latin-1 with "\n" line ends (a lone "\r" also ends a
// line). A YAML front matter ("---" on the first line, closed by "---" or "...") gives
// its title as a Title block and nothing else. List markers, task markers ("[ ]",
// "[x]"), quote markers, heading markers, fences, thematic breaks, table delimiter rows
// and link reference definitions are markup and give no block. Quotes and list items
// nested deeper than 64 levels are read as text. Work is linear in the
// size of text; blocks hold no more text than the input.
MarkdownDocument parseMarkdownBlocks(std::string_view text);

// A link label as references are matched: letters folded to lower case, inner white
// space folded to one blank, outer white space removed.
std::string normalizeLinkLabel(std::string_view label);

}  // namespace tessaly
