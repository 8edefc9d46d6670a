// SPDX-License-Identifier: GPL-3.0-or-later
// Header unfolding and the parameter syntax of MIME's structured fields, lenient about
// what mail programs really write.
#include "converters/mail/headers.h"

#include <algorithm>
#include <cstdlib>
#include <map>

namespace tessaly {
namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// Gives -1 for anything but a hex digit, which is how percentDecode tells a real escape from a
// stray percent sign.
int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Works on bytes, not characters: "%C3%A4" becomes the two bytes C3 A4, and the charset is applied
// by whoever uses the value. A malformed escape is copied unchanged.
std::string percentDecode(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Both digits must lie inside text, so a "%4" at the very end is kept literally and nothing
    // past the end is read.
    if (text[i] == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 && hexValue(text[i + 2]) >= 0) {
      out.push_back(static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2])));
      i += 2;
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
}

// Reads a token or quoted string starting at pos; pos ends after it.
std::string readValue(std::string_view text, std::size_t& pos) {
  std::string out;
  if (pos < text.size() && text[pos] == '"') {
    ++pos;
    // A missing closing quote is tolerated: the value then runs to the end of text.
    while (pos < text.size() && text[pos] != '"') {
      // Steps over the backslash so that the next character is taken literally; an escaped quote
      // therefore doesn't end the value. A backslash that is the last character is kept.
      if (text[pos] == '\\' && pos + 1 < text.size()) ++pos;
      out.push_back(text[pos++]);
    }
    if (pos < text.size()) ++pos;  // the closing quote
    return out;
  }
  while (pos < text.size() && text[pos] != ';') out.push_back(text[pos++]);
  // Without quotes only ';' ends the value, so blanks inside survive: name=my file.pdf gives "my
  // file.pdf".
  return std::string(trimBlanks(out));
}

// One numbered part of a parameter before joining. extended records a trailing '*' on the name,
// meaning that value is still percent-encoded.
struct RawPiece {
  std::string value;
  bool extended = false;
};

}  // namespace

// Changes A to Z only, independent of the locale, so bytes above 0x7F pass through untouched.
std::string lowerAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

// The result points into text and is valid only as long as the characters behind it.
std::string_view trimBlanks(std::string_view text) {
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

bool looksLikeHeaderLine(std::string_view line) {
  std::size_t colon = line.find(':');
  if (colon == 0 || colon == std::string_view::npos) return false;
  // Blanks before the colon rule the line out: "From a@b Mon 10:00" has a colon but is no field.
  for (std::size_t i = 0; i < colon; ++i) {
    auto b = static_cast<unsigned char>(line[i]);
    if (b <= 0x20 || b >= 0x7F) return false;
  }
  return true;
}

std::vector<HeaderField> parseHeaderBlock(std::string_view block) {
  std::vector<HeaderField> fields;
  bool continuing = false;  // the last line started a field that is kept
  while (!block.empty()) {
    std::size_t end = block.find('\n');
    std::string_view line = block.substr(0, end);
    block.remove_prefix(end == std::string_view::npos ? block.size() : end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // A continuation belongs to the line just before it. If that line was skipped or fell to the
    // cap, its continuation is dropped too, rather than appended to an earlier, unrelated field.
    if (!line.empty() && isBlank(line.front())) {
      // Unfolding removes the line break only; the blank that starts the line stays.
      if (continuing) fields.back().value.append(line);
      continue;
    }
    continuing = false;
    if (!looksLikeHeaderLine(line) || fields.size() >= kMaxHeaderFields) continue;
    std::size_t colon = line.find(':');
    std::string_view value = line.substr(colon + 1);
    while (!value.empty() && isBlank(value.front())) value.remove_prefix(1);
    fields.push_back({std::string(line.substr(0, colon)), std::string(value)});
    continuing = true;
  }
  return fields;
}

// The view points into fields, so it must not outlive them or a change to them. A missing field
// and a field with an empty value look the same to the caller.
std::string_view findHeader(const std::vector<HeaderField>& fields, std::string_view name) {
  const std::string wanted = lowerAscii(name);
  for (const HeaderField& field : fields) {
    if (lowerAscii(trimBlanks(field.name)) == wanted) return field.value;
  }
  return {};
}

// Compares exactly, so name must be given in lower case, the form parseStructuredValue stores. The
// pointer is good until parameters changes.
const StructuredValue::Parameter* StructuredValue::find(std::string_view name) const {
  for (const Parameter& parameter : parameters) {
    if (parameter.name == name) return &parameter;
  }
  return nullptr;
}

// Collects the pieces first and joins them afterwards, since they may come in any order:
// "attachment; name*1=b.pdf; name*0=a" gives token "attachment" and name "ab.pdf".
StructuredValue parseStructuredValue(std::string_view value) {
  StructuredValue result;
  std::size_t pos = value.find(';');
  result.token = lowerAscii(trimBlanks(value.substr(0, pos)));
  // Numbered pieces are gathered by base name and index before they are joined.
  std::map<std::string, std::map<int, RawPiece>> pieces;
  // The map sorts by name; this keeps the parameters in the order they were first written.
  std::vector<std::string> order;
  while (pos != std::string_view::npos && pos < value.size()) {
    ++pos;  // the ';'
    while (pos < value.size() && (isBlank(value[pos]) || value[pos] == '\r' || value[pos] == '\n')) ++pos;
    // '=' is looked for before the next ';' only: a value of many ';' without any '='
    // must not be searched to its end for each of them.
    std::size_t semicolon = value.find(';', pos);
    std::size_t equals = value.substr(0, semicolon).find('=', pos);
    // A section without '=' is skipped. When no ';' follows, pos becomes npos and the loop ends.
    if (equals == std::string_view::npos) {
      pos = semicolon;
      continue;
    }
    std::string name = lowerAscii(trimBlanks(value.substr(pos, equals - pos)));
    pos = equals + 1;
    while (pos < value.size() && isBlank(value[pos])) ++pos;
    std::string text = readValue(value, pos);
    // Searched only after readValue has consumed the value, so a ';' inside quotes doesn't split
    // it. Anything between a closing quote and the next ';' is ignored.
    pos = value.find(';', pos);

    RawPiece piece{std::move(text), false};
    // The trailing '*' has to go before the index is looked for: "name*1*" becomes extended
    // "name*1", then index 1 of "name".
    if (!name.empty() && name.back() == '*') {
      piece.extended = true;
      name.pop_back();
    }
    int index = 0;
    std::size_t star = name.find('*');
    if (star != std::string::npos) {
      index = std::atoi(name.c_str() + star + 1);
      name.resize(star);
    }
    if (name.empty() || index < 0 || index > 999) continue;
    if (pieces.find(name) == pieces.end()) order.push_back(name);
    // emplace leaves an existing entry alone, so of two pieces with the same name and index the
    // first one written counts. An unnumbered parameter has index 0.
    pieces[name].emplace(index, std::move(piece));
  }
  for (const std::string& name : order) {
    StructuredValue::Parameter parameter{name, {}, {}};
    bool first = true;
    // The inner map runs in ascending index order; gaps in the numbering are not checked and the
    // pieces are simply joined.
    for (auto& [index, piece] : pieces[name]) {
      std::string_view text = piece.value;
      if (piece.extended && first) {
        // charset'language'value: only the first piece names the charset.
        std::size_t quote1 = text.find('\'');
        std::size_t quote2 = quote1 == std::string_view::npos ? quote1 : text.find('\'', quote1 + 1);
        if (quote2 != std::string_view::npos) {
          parameter.extendedCharset = std::string(text.substr(0, quote1));
          // Keeps the charset non-empty, since an empty one means the value was not in extended
          // form.
          if (parameter.extendedCharset.empty()) parameter.extendedCharset = "us-ascii";
          text.remove_prefix(quote2 + 1);
        }
      }
      // Decided piece by piece: a '%' in a piece that is not extended stays a plain character.
      parameter.value += piece.extended ? percentDecode(text) : std::string(text);
      first = false;
    }
    result.parameters.push_back(std::move(parameter));
  }
  return result;
}

}  // namespace tessaly
