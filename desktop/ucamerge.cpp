// SPDX-License-Identifier: GPL-3.0-or-later
// A small scanner for uca.xml: it finds the root's <action> elements and their ids by
// position, so an edit cuts or inserts text and never re-serializes the user's file.
#include "desktop/ucamerge.h"

#include <optional>

namespace tessaly::desktop {
namespace {

struct ActionSpan {
  std::size_t begin = 0;  // the '<' of <action>
  std::size_t end = 0;    // just past the '>' of </action>
  std::string uniqueId;   // raw text of its <unique-id>, blanks trimmed
};

struct Document {
  std::size_t rootClose = 0;  // the '<' of </actions>
  std::vector<ActionSpan> actions;
};

std::string trimmed(std::string_view text) {
  std::size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  std::size_t last = text.find_last_not_of(" \t\r\n");
  return std::string(text.substr(first, last - first + 1));
}

bool isNameEnd(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '/' || c == '>'; }

// Skips a construct that starts at `pos` with `open` and ends with `close`; returns the
// position after it, or none when it does not end.
std::optional<std::size_t> skipPast(std::string_view text, std::size_t pos, std::string_view close) {
  std::size_t found = text.find(close, pos);
  if (found == std::string_view::npos) return std::nullopt;
  return found + close.size();
}

// The '>' that ends the tag starting at `pos`, outside quoted attribute values.
std::optional<std::size_t> tagEnd(std::string_view text, std::size_t pos) {
  char quote = 0;
  for (std::size_t i = pos; i < text.size(); ++i) {
    char c = text[i];
    if (quote != 0) {
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '>') {
      return i;
    } else if (c == '<') {
      return std::nullopt;
    }
  }
  return std::nullopt;
}

std::optional<Document> scan(std::string_view text, std::string* reason) {
  Document document;
  std::vector<std::string> open;
  bool rootSeen = false;
  bool rootClosed = false;
  ActionSpan current;
  std::size_t idTextBegin = 0;
  std::size_t pos = 0;
  auto fail = [reason](const char* why) {
    *reason = why;
    return std::optional<Document>();
  };
  while ((pos = text.find('<', pos)) != std::string_view::npos) {
    std::string_view rest = text.substr(pos);
    std::optional<std::size_t> next;
    if (rest.substr(0, 4) == "<!--") {
      next = skipPast(text, pos + 4, "-->");
    } else if (rest.substr(0, 9) == "<![CDATA[") {
      if (open.empty()) return fail("character data outside the root element");
      next = skipPast(text, pos + 9, "]]>");
    } else if (rest.substr(0, 2) == "<?") {
      next = skipPast(text, pos + 2, "?>");
    } else if (rest.substr(0, 2) == "<!") {
      if (!open.empty() || rootSeen) return fail("a declaration inside the document");
      std::optional<std::size_t> end = tagEnd(text, pos + 2);
      if (end) next = *end + 1;
    } else {
      std::optional<std::size_t> end = tagEnd(text, pos + 1);
      if (!end) return fail("a tag that does not end");
      bool closing = rest.size() > 1 && rest[1] == '/';
      std::size_t nameBegin = pos + (closing ? 2 : 1);
      std::size_t nameEnd = nameBegin;
      while (nameEnd < *end && !isNameEnd(text[nameEnd])) ++nameEnd;
      std::string name(text.substr(nameBegin, nameEnd - nameBegin));
      if (name.empty()) return fail("a tag without a name");
      bool selfClosing = !closing && text[*end - 1] == '/';
      if (closing) {
        if (open.empty() || open.back() != name) return fail("a closing tag that does not match");
        open.pop_back();
        if (open.empty()) {
          document.rootClose = pos;
          rootClosed = true;
        } else if (open.size() == 1 && name == "action") {
          current.end = *end + 1;
          document.actions.push_back(current);
        } else if (open.size() == 2 && name == "unique-id") {
          current.uniqueId = trimmed(text.substr(idTextBegin, pos - idTextBegin));
        }
      } else {
        if (open.empty()) {
          if (rootSeen) return fail("a second root element");
          if (name != "actions") return fail("the root element is not <actions>");
          rootSeen = true;
        }
        if (open.size() == 1 && name == "action") {
          current = ActionSpan();
          current.begin = pos;
        }
        if (!selfClosing) {
          if (open.size() == 2 && name == "unique-id" && open.back() == "action") {
            idTextBegin = *end + 1;
          }
          open.push_back(std::move(name));
        } else if (open.empty()) {
          return fail("an empty root element");  // <actions/>: nothing to insert into
        }
      }
      next = *end + 1;
    }
    if (!next) return fail("a comment, section or declaration that does not end");
    pos = *next;
  }
  if (!rootSeen || !rootClosed || !open.empty()) return fail("no complete <actions> element");
  return document;
}

bool isOwn(const ActionSpan& action) {
  return action.uniqueId.compare(0, kOwnActionIdPrefix.size(), kOwnActionIdPrefix) == 0;
}

// `text` without our actions; `rootClose` moves with the cuts.
std::string withoutOwn(std::string_view text, const Document& document, std::size_t* rootClose) {
  std::string result;
  std::size_t copied = 0;
  *rootClose = document.rootClose;
  for (const ActionSpan& action : document.actions) {
    if (!isOwn(action)) continue;
    std::size_t begin = action.begin;
    // The blanks before the element go with it only when it starts its line.
    std::size_t lineStart = begin;
    while (lineStart > copied && (text[lineStart - 1] == ' ' || text[lineStart - 1] == '\t')) --lineStart;
    if (lineStart == 0 || text[lineStart - 1] == '\n') begin = lineStart;
    std::size_t end = action.end;
    if (end < text.size() && text[end] == '\r') ++end;
    if (end < text.size() && text[end] == '\n') ++end;
    result.append(text.substr(copied, begin - copied));
    *rootClose -= end - begin;
    copied = end;
  }
  result.append(text.substr(copied));
  return result;
}

}  // namespace

UcaEdit addOwnActions(std::string_view userFile, const std::vector<std::string>& actions) {
  UcaEdit edit;
  std::string base;
  std::size_t rootClose = 0;
  if (userFile.find_first_not_of(" \t\r\n") == std::string_view::npos) {
    base = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<actions>\n</actions>\n";
    rootClose = base.find("</actions>");
  } else {
    std::optional<Document> document = scan(userFile, &edit.reason);
    if (!document) return edit;
    base = withoutOwn(userFile, *document, &rootClose);
  }
  // Our elements go on lines of their own before </actions>; when that tag is indented,
  // before its indentation, so taking them out again restores the line as it was.
  std::size_t insertAt = rootClose;
  while (insertAt > 0 && (base[insertAt - 1] == ' ' || base[insertAt - 1] == '\t')) --insertAt;
  if (insertAt != 0 && base[insertAt - 1] != '\n') insertAt = rootClose;
  std::string inserted;
  for (const std::string& action : actions) inserted += action;
  edit.text = base.substr(0, insertAt) + inserted + base.substr(insertAt);
  edit.ok = true;
  return edit;
}

UcaEdit removeOwnActions(std::string_view userFile) {
  UcaEdit edit;
  std::optional<Document> document = scan(userFile, &edit.reason);
  if (!document) return edit;
  std::size_t rootClose = 0;
  edit.text = withoutOwn(userFile, *document, &rootClose);
  edit.ok = true;
  return edit;
}

}  // namespace tessaly::desktop
