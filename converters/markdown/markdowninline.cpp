// SPDX-License-Identifier: GPL-3.0-or-later
// The inline step: one left-to-right scan that resolves code spans, escapes, entities,
// tags and links, and collects emphasis delimiter runs, which are paired afterwards.
#include "converters/markdown/markdowninline.h"

#include <algorithm>
#include <map>
#include <vector>

#include "converters/markdown/markdownblocks.h"
#include "converters/markdown/markdownemphasis.h"
#include "converters/markdown/markdownentity.h"

namespace tessaly {
namespace {

// A link's destination and title are short; a longer one is taken as no link, which
// also bounds the scan that looks for its end.
constexpr std::size_t kMaxLinkTail = 1024;

// Decides what a backslash can escape. Latin-1 signs such as 0xA7 are left out, so a backslash
// before one stays in the text.
bool isAsciiPunctuation(unsigned char c) {
  return (c >= 0x21 && c <= 0x2F) || (c >= 0x3A && c <= 0x40) || (c >= 0x5B && c <= 0x60) ||
         (c >= 0x7B && c <= 0x7E);
}

bool isAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Tags that format text inside a line: removing them must not separate words.
bool isInlineTag(std::string_view name) {
  // Any name missing here counts as separating, "br" and unknown tags included. The caller then
  // puts a blank in the tag's place, so "pan<br/>neu" does not become one word.
  static constexpr std::string_view kInline[] = {
      "a", "abbr", "b", "bdi", "bdo", "cite", "code", "data", "del", "dfn", "em", "font", "i",
      "ins", "kbd", "mark", "q", "s", "samp", "small", "span", "strike", "strong", "sub", "sup",
      "time", "tt", "u", "var", "wbr"};
  std::string lower;
  for (char c : name) lower += (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
  return std::find(std::begin(kInline), std::end(kInline), lower) != std::end(kInline);
}

// Scans one text once. The constructor builds the two indexes that the handlers look things up in,
// and run then walks the text. Finished text gathers in pending_ and moves to runs_ whenever a
// delimiter run comes up, which keeps text and runs in their written order. The text and the label
// set are only referred to and must outlive the scanner.
class InlineScanner {
 public:
  InlineScanner(std::string_view text, const std::set<std::string>& labels, int depth)
      : text_(text), labels_(labels), depth_(depth) {
    indexBackticks();
    matchBrackets();
  }

  std::string run();

 private:
  void indexBackticks();
  void matchBrackets();
  // The handlers share one contract. They are called with i on the construct's first character. On
  // true they have moved i past what they used and added its text to pending_. On false both are
  // unchanged, and run copies one character as plain text.
  bool codeSpan(std::size_t& i);
  bool angleBracket(std::size_t& i);
  bool entity(std::size_t& i);
  bool link(std::size_t& i, bool image);
  std::size_t linkTailEnd(std::size_t open) const;
  void delimiterRun(std::size_t& i);
  void flushText() {
    if (!pending_.empty()) runs_.addText(std::move(pending_));
    // A moved-from string has an unspecified value, so it is cleared before new text is appended.
    pending_.clear();
  }

  std::string_view text_;
  const std::set<std::string>& labels_;
  // Counts the links around this text, 0 for the paragraph itself; link stops recursing at
  // kMaxMarkdownLinkNesting.
  int depth_;
  std::string pending_;
  EmphasisRuns runs_;
  // Backtick runs by length: the positions where runs of that length start, in order.
  std::map<std::size_t, std::vector<std::size_t>> backtickRuns_;
  std::vector<std::size_t> closingBracket_;  // for each "[": its "]", or npos
  // Set once a search for "-->" has failed. A later "<!--" has even less text ahead of it, so
  // searching again would find nothing and would make many unclosed comments quadratic.
  bool commentCloseMissing_ = false;
};

void InlineScanner::indexBackticks() {
  for (std::size_t i = 0; i < text_.size();) {
    if (text_[i] == '\\') {
      i += 2;
      continue;
    }
    if (text_[i] != '`') {
      ++i;
      continue;
    }
    std::size_t start = i;
    while (i < text_.size() && text_[i] == '`') ++i;
    // Starts are appended in rising order, which the binary search in codeSpan relies on.
    backtickRuns_[i - start].push_back(start);
  }
}

void InlineScanner::matchBrackets() {
  // With one slot for each character, a bracket's position is its index. An unmatched "[" keeps
  // npos.
  closingBracket_.assign(text_.size(), std::string_view::npos);
  std::vector<std::size_t> open;
  for (std::size_t i = 0; i < text_.size(); ++i) {
    if (text_[i] == '\\') {
      ++i;
    } else if (text_[i] == '[') {
      open.push_back(i);
    } else if (text_[i] == ']' && !open.empty()) {
      // The innermost open bracket takes the "]". In "[a [b] c" the second "[" gets its partner
      // and the first stays unmatched. A "]" with nothing open is ignored.
      closingBracket_[open.back()] = i;
      open.pop_back();
    }
  }
}

bool InlineScanner::codeSpan(std::size_t& i) {
  std::size_t length = 0;
  while (i + length < text_.size() && text_[i + length] == '`') ++length;
  const std::vector<std::size_t>& starts = backtickRuns_[length];
  // Finds the first run of the same length that starts after i, so the opener cannot match itself.
  // Runs of other lengths are content: "``x ` y``" keeps its single backtick.
  auto closer = std::upper_bound(starts.begin(), starts.end(), i);
  if (closer == starts.end()) {
    // Without a closer the whole run is text. It is consumed at once, so that its tail is not
    // tried as a shorter opener.
    pending_.append(length, '`');
    i += length;
    return true;
  }
  std::string content(text_.substr(i + length, *closer - i - length));
  std::replace(content.begin(), content.end(), '\n', ' ');
  // One blank is taken from each end, so that a span can begin or end with a backtick: "`` `a` ``"
  // gives "`a`". A span of blanks alone is left as it is.
  if (content.size() >= 2 && content.front() == ' ' && content.back() == ' ' &&
      content.find_first_not_of(' ') != std::string::npos)
    content = content.substr(1, content.size() - 2);
  pending_ += content;
  i = *closer + length;
  return true;
}

bool InlineScanner::angleBracket(std::size_t& i) {
  std::string_view rest = text_.substr(i);
  if (rest.substr(0, 4) == "<!--") {
    std::size_t end = commentCloseMissing_ ? std::string_view::npos : rest.find("-->", 4);
    if (end == std::string_view::npos) {
      commentCloseMissing_ = true;
      return false;
    }
    // end counts from the start of the comment, and 3 is the length of "-->". No blank is added,
    // so text on both sides of a comment joins.
    i += end + 3;
    return true;
  }
  // The candidate ends at the first ">", and never reaches past a "<" or a blank: the
  // scan stays linear however many "<" a line holds.
  std::size_t end = 1;
  bool blank = false;
  while (end < rest.size() && rest[end] != '>' && rest[end] != '<') {
    if (rest[end] == ' ' || rest[end] == '\n') blank = true;
    ++end;
  }
  if (end >= rest.size() || rest[end] != '>') return false;
  std::string_view inside = rest.substr(1, end - 1);
  std::size_t colon = inside.find(':');
  std::size_t at = inside.find('@');
  if (!blank && colon != std::string_view::npos && colon >= 2 && colon <= 32 && isAsciiLetter(inside[0])) {
    pending_ += inside;  // an autolink: its address is its text
  } else if (!blank && at != std::string_view::npos && at > 0 && at + 1 < inside.size()) {
    pending_ += inside;  // an e-mail autolink
  } else if (!inside.empty() && (isAsciiLetter(inside[0]) || inside[0] == '!' || inside[0] == '?' ||
                                 (inside[0] == '/' && inside.size() > 1 && isAsciiLetter(inside[1])))) {
    // The slash is skipped so that "</b>" is looked up as "b". Declarations and "<?" instructions
    // yield an empty name, which is no inline tag, and so leave a blank.
    std::size_t nameStart = inside[0] == '/' ? 1 : 0;
    std::size_t nameEnd = nameStart;
    while (nameEnd < inside.size() && (isAsciiLetter(inside[nameEnd]) || (inside[nameEnd] >= '0' && inside[nameEnd] <= '9')))
      ++nameEnd;
    if (!isInlineTag(inside.substr(nameStart, nameEnd - nameStart))) pending_ += ' ';
  } else {
    return false;
  }
  i += end + 1;
  return true;
}

bool InlineScanner::entity(std::size_t& i) {
  // Names are short: looking no further keeps a line of "&" without ";" linear.
  std::size_t semicolon = text_.substr(0, std::min(text_.size(), i + 34)).find(';', i + 1);
  if (semicolon == std::string_view::npos) return false;
  // The character goes straight into pending_ and is not scanned again, so a decoded "*" or "<"
  // cannot act as markup.
  if (!appendMarkdownEntity(pending_, text_.substr(i + 1, semicolon - i - 1))) return false;
  i = semicolon + 1;
  return true;
}

// The index just after the ")" of a link's "(destination "title")" that starts at open,
// or npos. Parentheses inside the destination must balance.
std::size_t InlineScanner::linkTailEnd(std::size_t open) const {
  int depth = 0;
  char quote = 0;
  for (std::size_t i = open; i < text_.size() && i - open <= kMaxLinkTail; ++i) {
    char c = text_[i];
    if (c == '\\') {
      ++i;
    } else if (quote) {
      if (c == quote) quote = 0;
    } else if ((c == '"' || c == '\'') && i > open && (text_[i - 1] == ' ' || text_[i - 1] == '\n')) {
      quote = c;
    } else if (c == '(') {
      ++depth;
    } else if (c == ')') {
      // The "(" at open raises depth to 1, so 0 marks its partner. In "(a(b)c)" depth goes 1, 2,
      // 1, 0 and the result is open + 7.
      if (--depth == 0) return i + 1;
    }
  }
  return std::string_view::npos;
}

bool InlineScanner::link(std::size_t& i, bool image) {
  std::size_t open = image ? i + 1 : i;
  std::size_t close = closingBracket_[open];
  // Failing leaves the "[" as text, and run goes on with what is inside it.
  if (close == std::string_view::npos || depth_ >= kMaxMarkdownLinkNesting) return false;
  std::string_view inner = text_.substr(open + 1, close - open - 1);
  std::size_t end = std::string_view::npos;
  if (close + 1 < text_.size() && text_[close + 1] == '(') {
    end = linkTailEnd(close + 1);
  } else if (close + 1 < text_.size() && text_[close + 1] == '[') {
    std::size_t labelEnd = closingBracket_[close + 1];
    if (labelEnd != std::string_view::npos) {
      std::string_view label = text_.substr(close + 2, labelEnd - close - 2);
      // An empty second label, as in "[r][]", means that the link's own text is the label.
      if (labels_.count(normalizeLinkLabel(label.empty() ? inner : label))) end = labelEnd + 1;
    }
  }
  // The fallback for a bare "[r]", and for a tail that did not fit. If only r is defined, "[r][x]"
  // uses up "[r]" and leaves "[x]" to be scanned next.
  if (end == std::string_view::npos && labels_.count(normalizeLinkLabel(inner))) end = close + 1;
  if (end == std::string_view::npos) return false;
  // The link text gets its own scanner and its own emphasis pairing, so a "*" inside it cannot
  // pair with one outside. The result is added as finished text.
  InlineScanner nested(inner, labels_, depth_ + 1);
  pending_ += nested.run();
  i = end;
  return true;
}

void InlineScanner::delimiterRun(std::size_t& i) {
  char c = text_[i];
  std::size_t start = i;
  while (i < text_.size() && text_[i] == c) ++i;
  // The neighbours come from the raw text, not from pending_. The ends of the text count as line
  // ends, that is, as white space.
  unsigned char before = start > 0 ? static_cast<unsigned char>(text_[start - 1]) : '\n';
  unsigned char after = i < text_.size() ? static_cast<unsigned char>(text_[i]) : '\n';
  // The text before the run must be stored first, or it would come out behind the markers.
  flushText();
  runs_.addDelimiters(c, i - start, before, after);
}

std::string InlineScanner::run() {
  for (std::size_t i = 0; i < text_.size();) {
    char c = text_[i];
    bool handled = false;
    switch (c) {
      case '\\':
        if (i + 1 < text_.size() && isAsciiPunctuation(static_cast<unsigned char>(text_[i + 1]))) {
          pending_ += text_[i + 1];
          i += 2;
          handled = true;
        } else if (i + 1 < text_.size() && text_[i + 1] == '\n') {
          pending_ += ' ';  // a hard line break
          i += 2;
          handled = true;
        }
        break;
      case '`':
        handled = codeSpan(i);
        break;
      case '<':
        handled = angleBracket(i);
        break;
      case '&':
        handled = entity(i);
        break;
      case '[':
        handled = link(i, false);
        break;
      case '!':
        handled = i + 1 < text_.size() && text_[i + 1] == '[' && link(i, true);
        break;
      case '*':
      case '_':
      case '~':
        delimiterRun(i);
        handled = true;
        break;
      case '\n':
        pending_ += ' ';
        ++i;
        handled = true;
        break;
      default:
        break;
    }
    // Copying one character here moves i on even when no handler took it, so the loop ends. The
    // "<" of "a < b" passes this way, as does a backslash before a letter.
    if (!handled) pending_ += text_[i++];
  }
  flushText();
  // Pairing waits until the end because a run's closer may come much later in the text.
  return runs_.resolve();
}

}  // namespace

std::string renderMarkdownInline(std::string_view text, const std::set<std::string>& linkLabels) {
  InlineScanner scanner(text, linkLabels, 0);
  return scanner.run();
}

}  // namespace tessaly
