// SPDX-License-Identifier: GPL-3.0-or-later
// The pull XML reader: markup scanning, entity decoding, namespace scopes.
#include "converters/xml/xmlreader.h"

#include <algorithm>
#include <cctype>

#include "textextract/latin1.h"

namespace tessaly {
namespace {

// Turns an XML document into a sequence of start, text and end events, one for each call of
// next(). The constructor first brings the input to UTF-8, and next() then moves pos_ through
// doc_, handing markup to readMarkup() and the rest to readCharacterData(). Open elements and
// namespace declarations are kept on two stacks, and each element remembers how many declarations
// came before it, so closing it restores the outer scope. Names, text and attributes describe the
// latest event and are overwritten by later ones. An error or the end of the root element is
// final: further calls return the same event.
constexpr char32_t kInvalid = 0xFFFFFFFF;
constexpr std::string_view kXmlNamespace = "http://www.w3.org/XML/1998/namespace";

// Splits cp into groups of six bits behind a lead byte that tells the length: U+20AC becomes E2 82
// AC. It checks no range, so callers must keep out surrogates and values above 0x10FFFF.
void appendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Decodes two bytes at a time and drops an odd last byte. A surrogate without its partner becomes
// U+FFFD, so the output holds no encoded surrogates.
std::string utf16ToUtf8(std::string_view bytes, bool bigEndian) {
  std::string out;
  out.reserve(bytes.size());
  auto unit = [&](std::size_t at) {
    const unsigned first = static_cast<unsigned char>(bytes[at]);
    const unsigned second = static_cast<unsigned char>(bytes[at + 1]);
    return static_cast<char32_t>(bigEndian ? (first << 8 | second) : (second << 8 | first));
  };
  for (std::size_t at = 0; at + 1 < bytes.size(); at += 2) {
    char32_t cp = unit(at);
    if (cp >= 0xD800 && cp <= 0xDBFF && at + 3 < bytes.size()) {
      const char32_t low = unit(at + 2);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        // Each half carries ten bits: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
        // The extra step below skips the low half; when the second unit is no low half, it stays
        // unread and is decoded in the next round.
        cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
        at += 2;
      }
    }
    if (cp >= 0xD800 && cp <= 0xDFFF) cp = 0xFFFD;
    appendUtf8(out, cp);
  }
  return out;
}

// The encoding the XML declaration names, lower case; empty without one.
std::string declaredEncoding(std::string_view doc) {
  if (doc.rfind("<?xml", 0) != 0) return {};
  const std::size_t end = doc.find("?>");
  // A declaration whose end is not found within the first 512 bytes counts as absent, and the
  // document is then read as UTF-8.
  if (end == std::string_view::npos || end > 512) return {};
  const std::string_view declaration = doc.substr(0, end);
  const std::size_t key = declaration.find("encoding");
  if (key == std::string_view::npos) return {};
  const std::size_t open = declaration.find_first_of("\"'", key);
  if (open == std::string_view::npos) return {};
  // Looks for the same kind of quote that opened the value, since XML allows either.
  const std::size_t close = declaration.find(declaration[open], open + 1);
  if (close == std::string_view::npos) return {};
  std::string name(declaration.substr(open + 1, close - open - 1));
  // The cast is needed because tolower is undefined for negative values, which a plain char above
  // 0x7F may have.
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return name;
}

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// A name runs up to one of these characters. Any other byte belongs to it, including the bytes of
// multi-byte UTF-8 characters.
bool endsName(char c) {
  return isSpace(c) || c == '/' || c == '>' || c == '=' || c == '<' || c == '"' || c == '\'';
}

}  // namespace

// Needs at < utf8.size(). Success moves at past the whole sequence and failure moves it by one
// byte, so a loop over the text makes progress and picks up again at the next valid character.
char32_t decodeUtf8(std::string_view utf8, std::size_t& at) {
  const unsigned char lead = static_cast<unsigned char>(utf8[at]);
  if (lead < 0x80) {
    ++at;
    return lead;
  }
  int length;
  char32_t cp;
  char32_t minimum;
  // C0 and C1 are left out because they could only begin overlong forms of ASCII, and leads above
  // F4 because they would exceed 0x10FFFF.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, cp = lead & 0x1F, minimum = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, cp = lead & 0x0F, minimum = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, cp = lead & 0x07, minimum = 0x10000;
  } else {
    ++at;
    return kInvalid;
  }
  if (at + length > utf8.size()) {
    ++at;
    return kInvalid;
  }
  for (int i = 1; i < length; ++i) {
    const unsigned char next = static_cast<unsigned char>(utf8[at + i]);
    if ((next & 0xC0) != 0x80) {
      ++at;
      return kInvalid;
    }
    cp = cp << 6 | (next & 0x3F);
  }
  // Catches what the lead byte alone does not show: E0 80 80 decodes to 0, below the minimum of
  // 0x800 for three bytes, and F4 90 80 80 decodes to 0x110000.
  if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    ++at;
    return kInvalid;
  }
  at += length;
  return cp;
}

void appendUtf8AsLatin1(std::string& out, std::string_view utf8) {
  std::size_t at = 0;
  while (at < utf8.size()) {
    const char32_t cp = decodeUtf8(utf8, at);
    if (cp == kInvalid) {
      // One question mark stands for each byte that could not be decoded, so a character cut off
      // after E2 82 gives two.
      out += '?';
    } else {
      appendLatin1(out, cp);
    }
  }
}

// doc_ is a view, either of the caller's bytes or of converted_, so a document that needed no
// conversion must outlive the reader. A byte-order mark is tried first, then the zero byte beside
// '<' that gives away unmarked UTF-16; a declared encoding counts only after both.
XmlReader::XmlReader(std::string_view document, XmlLimits limits, EntityResolver resolveEntity)
    : limits_(limits), resolveEntity_(resolveEntity) {
  auto starts = [&](std::string_view prefix) { return document.rfind(prefix, 0) == 0; };
  if (starts("\xEF\xBB\xBF")) {
    doc_ = document.substr(3);
  } else if (starts("\xFF\xFE")) {
    converted_ = utf16ToUtf8(document.substr(2), false);
    doc_ = converted_;
  } else if (starts("\xFE\xFF")) {
    converted_ = utf16ToUtf8(document.substr(2), true);
    doc_ = converted_;
  } else if (document.size() >= 2 && document[0] == '<' && document[1] == '\0') {
    converted_ = utf16ToUtf8(document, false);
    doc_ = converted_;
  } else if (document.size() >= 2 && document[0] == '\0' && document[1] == '<') {
    converted_ = utf16ToUtf8(document, true);
    doc_ = converted_;
  } else {
    doc_ = document;
    const std::string encoding = declaredEncoding(document);
    const bool latin1 = encoding == "iso-8859-1" || encoding == "latin1" || encoding == "us-ascii" ||
                        encoding == "ascii";
    const bool windows1252 = encoding == "windows-1252" || encoding == "cp1252";
    // Other encoding names, and no name at all, leave the bytes to be read as UTF-8. Latin-1 bytes
    // equal their code points, so 0xE4 becomes U+00E4 and is stored as C3 A4. A zero becomes
    // U+FFFD, which keeps NUL characters out of the text.
    if (latin1 || windows1252) {
      converted_.reserve(document.size());
      for (char c : document) {
        const auto byte = static_cast<unsigned char>(c);
        const char32_t cp = windows1252 ? windows1252ToUnicode(byte) : byte;
        appendUtf8(converted_, cp == 0 ? 0xFFFD : cp);
      }
      doc_ = converted_;
    }
  }
}

XmlEvent XmlReader::fail(std::string message) {
  const std::size_t at = std::min(pos_, doc_.size());
  const auto line = 1 + std::count(doc_.begin(), doc_.begin() + static_cast<std::ptrdiff_t>(at), '\n');
  error_ = "line " + std::to_string(line) + ": " + message;
  return state_ = XmlEvent::kError;
}

// Answers only while the current event is a start element. An unprefixed attribute is found with
// an empty namespace URI, the first match wins, and nullopt sets a missing attribute apart from an
// empty value.
std::optional<std::string> XmlReader::attribute(std::string_view namespaceUri, std::string_view localName) const {
  if (state_ != XmlEvent::kStartElement) return std::nullopt;
  for (const Attribute& a : attributes_) {
    if (a.localName == localName && a.namespaceUri == namespaceUri) return a.value;
  }
  return std::nullopt;
}

// Needs an open element. The depth is taken before the pop, so an end event reports the same depth
// as its start event, and the declarations are dropped while open_.back() still holds their mark.
void XmlReader::closeElement() {
  depth_ = static_cast<int>(open_.size());
  undeclareTo(open_.back().bindingsBefore);
  open_.pop_back();
  attributes_.clear();
}

XmlEvent XmlReader::next() {
  if (state_ == XmlEvent::kError || state_ == XmlEvent::kEnd) return state_;
  // An empty tag such as <a/> produces two events from one piece of markup. This is the second;
  // the name fields still hold what the start tag set, because nothing has been read since.
  if (pendingEnd_) {
    pendingEnd_ = false;
    closeElement();
    return state_ = XmlEvent::kEndElement;
  }
  attributes_.clear();
  while (true) {
    // Ends as soon as the root element is closed, so whatever follows it is not looked at. That is
    // why reaching the end of input with nothing open means no root was found.
    if (rootSeen_ && open_.empty()) return state_ = XmlEvent::kEnd;
    if (pos_ >= doc_.size()) {
      if (!open_.empty()) return fail("unclosed element <" + open_.back().qualifiedName + ">");
      return fail("the document has no root element");
    }
    if (doc_[pos_] == '<') {
      // Markup without an event, such as a comment, returns nullopt and the loop reads on.
      if (std::optional<XmlEvent> event = readMarkup()) return *event;
      continue;
    }
    if (open_.empty()) {
      // Outside the root element only white space belongs; anything else is ignored
      // rather than refused, since it carries no text of the document.
      const std::size_t next = doc_.find('<', pos_);
      pos_ = next == std::string_view::npos ? doc_.size() : next;
      continue;
    }
    return readCharacterData();
  }
}

std::optional<XmlEvent> XmlReader::readMarkup() {
  const std::string_view rest = doc_.substr(pos_);
  if (rest.rfind("<?", 0) == 0) {
    if (!skipPast("?>")) return fail("unterminated processing instruction");
    return std::nullopt;
  }
  if (rest.rfind("<!--", 0) == 0) {
    if (!skipPast("-->")) return fail("unterminated comment");
    return std::nullopt;
  }
  if (rest.rfind("<![CDATA[", 0) == 0) {
    if (open_.empty()) return fail("CDATA section outside the root element");
    const std::size_t end = doc_.find("]]>", pos_ + 9);
    if (end == std::string_view::npos) return fail("unterminated CDATA section");
    // The content is taken literally, without decoding references. For "<![CDATA[a<b]]>" at
    // position 0, end is 12, the text is the three characters from 9 and pos_ becomes 15. The
    // section is a text event of its own, so callers have to join it with neighbouring text.
    text_.assign(doc_.substr(pos_ + 9, end - pos_ - 9));
    pos_ = end + 3;
    if (text_.empty()) return std::nullopt;
    depth_ = static_cast<int>(open_.size());
    return state_ = XmlEvent::kText;
  }
  if (rest.rfind("<!DOCTYPE", 0) == 0) {
    if (rootSeen_) return fail("DOCTYPE inside the document");
    if (!skipDoctype()) return fail("unterminated DOCTYPE");
    return std::nullopt;
  }
  // Must come after the comment, CDATA and DOCTYPE tests, which share this prefix, just as the end
  // tag test must come before the start tag.
  if (rest.rfind("<!", 0) == 0) return fail("unknown markup declaration");
  if (rest.rfind("</", 0) == 0) return readEndTag();
  return readStartTag();
}

bool XmlReader::skipPast(std::string_view terminator) {
  // Searching two characters in keeps the question mark of "<?" from being taken as part of its
  // own "?>". Without a terminator pos_ goes to the end, and the error then names the last line.
  const std::size_t end = doc_.find(terminator, pos_ + 2);
  if (end == std::string_view::npos) {
    pos_ = doc_.size();
    return false;
  }
  pos_ = end + terminator.size();
  return true;
}

bool XmlReader::skipDoctype() {
  // Skipped by its brackets and quotes only: nothing it declares is looked at, so no
  // entity is ever defined, expanded or fetched.
  int brackets = 0;
  char quote = 0;
  // Starts after the nine characters of "<!DOCTYPE". In <!DOCTYPE a [<!ENTITY b ">">]> the first
  // '>' is quoted and the second lies within brackets, so the third closes the declaration.
  for (std::size_t at = pos_ + 9; at < doc_.size(); ++at) {
    const char c = doc_[at];
    if (quote != 0) {
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '<' && doc_.compare(at, 4, "<!--") == 0) {
      // Comments are jumped over whole because an apostrophe in one would otherwise open a quote.
      // The loop's own step then passes the final '>'.
      const std::size_t end = doc_.find("-->", at + 4);
      if (end == std::string_view::npos) break;
      at = end + 2;
    } else if (c == '[') {
      ++brackets;
    } else if (c == ']') {
      if (brackets > 0) --brackets;
    } else if (c == '>' && brackets == 0) {
      pos_ = at + 1;
      return true;
    }
  }
  pos_ = doc_.size();
  return false;
}

// Leaves pos_ on the delimiter and returns a view into doc_. The result is empty when pos_ already
// stands on a delimiter or at the end, which callers use to detect malformed tags.
std::string_view XmlReader::readName() {
  const std::size_t start = pos_;
  while (pos_ < doc_.size() && !endsName(doc_[pos_])) ++pos_;
  return doc_.substr(start, pos_ - start);
}

// A map from prefix to its stack of URIs keeps each lookup constant, however many
// declarations a hostile document piles up.
const std::string* XmlReader::lookupPrefix(std::string_view prefix) const {
  const auto found = scopes_.find(std::string(prefix));
  // A prefix whose declarations have all ended keeps its map entry with an empty stack, so that
  // case counts as undeclared too. The pointer is meant for immediate use, as the next declaration
  // may move the strings.
  return found == scopes_.end() || found->second.empty() ? nullptr : &found->second.back();
}

// scopes_ answers lookups while bindings_ records the order, and both must grow and shrink
// together. The first line copies the strings because the second moves them away.
void XmlReader::declare(std::string prefix, std::string uri) {
  scopes_[prefix].push_back(uri);
  bindings_.push_back({std::move(prefix), std::move(uri)});
}

// Removes the newest declarations first, so an inner xmlns:p gives way to the outer one it
// covered.
void XmlReader::undeclareTo(std::size_t bindings) {
  while (bindings_.size() > bindings) {
    scopes_[bindings_.back().prefix].pop_back();
    bindings_.pop_back();
  }
}

bool XmlReader::bindName(std::string_view qualifiedName, bool isElement, std::string& uri, std::string& local) {
  const std::size_t colon = qualifiedName.find(':');
  if (colon == std::string_view::npos) {
    local.assign(qualifiedName);
    uri.clear();
    // Unprefixed attributes are in no namespace; unprefixed elements in the default one.
    if (isElement) {
      if (const std::string* found = lookupPrefix("")) uri = *found;
    }
    return true;
  }
  const std::string_view prefix = qualifiedName.substr(0, colon);
  local.assign(qualifiedName.substr(colon + 1));
  // This prefix is bound by the XML standard itself and needs no declaration. Other prefixes must
  // be in scope, and a name with nothing after its colon is refused.
  if (prefix == "xml") {
    uri.assign(kXmlNamespace);
    return true;
  }
  const std::string* found = lookupPrefix(prefix);
  if (found == nullptr || local.empty()) return false;
  uri = *found;
  return true;
}

XmlEvent XmlReader::readStartTag() {
  ++pos_;
  const std::string_view name = readName();
  if (name.empty()) return fail("'<' that starts no element");
  // Attributes are collected before any name is resolved because a declaration may follow its use,
  // as in <p:a p:x="1" xmlns:p="u">.
  rawAttributes_.clear();
  bool empty = false;
  while (true) {
    while (pos_ < doc_.size() && isSpace(doc_[pos_])) ++pos_;
    if (pos_ >= doc_.size()) return fail("unclosed tag <" + std::string(name));
    if (doc_[pos_] == '>') {
      ++pos_;
      break;
    }
    if (doc_.compare(pos_, 2, "/>") == 0) {
      pos_ += 2;
      empty = true;
      break;
    }
    const std::string_view attributeName = readName();
    if (attributeName.empty()) return fail("malformed attribute in <" + std::string(name) + ">");
    while (pos_ < doc_.size() && isSpace(doc_[pos_])) ++pos_;
    if (pos_ >= doc_.size() || doc_[pos_] != '=') {
      return fail("attribute " + std::string(attributeName) + " without a value");
    }
    ++pos_;
    while (pos_ < doc_.size() && isSpace(doc_[pos_])) ++pos_;
    if (pos_ >= doc_.size() || (doc_[pos_] != '"' && doc_[pos_] != '\'')) {
      return fail("attribute " + std::string(attributeName) + " without a quoted value");
    }
    const std::size_t close = doc_.find(doc_[pos_], pos_ + 1);
    if (close == std::string_view::npos) return fail("unterminated attribute value");
    // Checked before the value is decoded and stored. Namespace declarations count towards the
    // limit as well.
    if (rawAttributes_.size() >= limits_.maxAttributes) {
      return fail("more than " + std::to_string(limits_.maxAttributes) + " attributes in <" + std::string(name) + ">");
    }
    std::string value;
    if (!decodeInto(doc_.substr(pos_ + 1, close - pos_ - 1), value, true)) {
      return fail("bad character reference in attribute " + std::string(attributeName));
    }
    pos_ = close + 1;
    rawAttributes_.emplace_back(attributeName, std::move(value));
  }

  // open_ does not yet hold this element: with a limit of 2, the root and a child pass and a
  // grandchild is refused.
  if (static_cast<int>(open_.size()) >= limits_.maxDepth) {
    return fail("elements nested deeper than " + std::to_string(limits_.maxDepth));
  }
  const std::size_t bindingsBefore = bindings_.size();
  // The first pass only declares namespaces, so that the element's own name and all its attributes
  // see them. If a name then fails to resolve, undeclareTo() takes this tag's declarations back.
  for (const auto& [attributeName, value] : rawAttributes_) {
    if (attributeName == "xmlns") {
      declare("", value);
    } else if (attributeName.rfind("xmlns:", 0) == 0) {
      declare(std::string(attributeName.substr(6)), value);
    }
  }
  if (!bindName(name, true, namespaceUri_, localName_)) {
    undeclareTo(bindingsBefore);
    return fail("undeclared namespace prefix in <" + std::string(name) + ">");
  }
  attributes_.clear();
  for (auto& [attributeName, value] : rawAttributes_) {
    // Declarations were used up by the first pass and are not offered through attribute().
    if (attributeName == "xmlns" || attributeName.rfind("xmlns:", 0) == 0) continue;
    Attribute attribute;
    if (!bindName(attributeName, false, attribute.namespaceUri, attribute.localName)) {
      undeclareTo(bindingsBefore);
      attributes_.clear();
      return fail("undeclared namespace prefix in attribute " + std::string(attributeName));
    }
    attribute.value = std::move(value);
    attributes_.push_back(std::move(attribute));
  }
  open_.push_back({std::string(name), bindingsBefore});
  rootSeen_ = true;
  depth_ = static_cast<int>(open_.size());
  pendingEnd_ = empty;
  return state_ = XmlEvent::kStartElement;
}

XmlEvent XmlReader::readEndTag() {
  pos_ += 2;
  const std::string_view name = readName();
  while (pos_ < doc_.size() && isSpace(doc_[pos_])) ++pos_;
  if (pos_ >= doc_.size()) return fail("unterminated end tag </" + std::string(name));
  if (doc_[pos_] != '>') return fail("malformed end tag </" + std::string(name));
  ++pos_;
  if (open_.empty()) return fail("end tag </" + std::string(name) + "> without a start tag");
  // Compares the names as written, so two prefixes bound to the same URI still do not match.
  if (name != open_.back().qualifiedName) {
    return fail("</" + std::string(name) + "> closes <" + open_.back().qualifiedName + ">");
  }
  // Has to run before closeElement(), which drops declarations the element made for its own
  // prefix. The result needs no check: the same name was resolved at the start tag, and the scope
  // is the same again once the children are closed.
  bindName(name, true, namespaceUri_, localName_);
  closeElement();
  return state_ = XmlEvent::kEndElement;
}

XmlEvent XmlReader::readCharacterData() {
  // find() returns npos when no '<' follows, and the minimum turns that into the end of the
  // document. The text is still delivered, and the next call reports the unclosed element.
  const std::size_t end = std::min(doc_.find('<', pos_), doc_.size());
  text_.clear();
  if (!decodeInto(doc_.substr(pos_, end - pos_), text_, false)) return fail("bad character reference");
  pos_ = end;
  depth_ = static_cast<int>(open_.size());
  return state_ = XmlEvent::kText;
}

// Returns false only for a malformed or forbidden numeric reference; unknown names stay as text.
// Decoding is a single pass, so "&amp;lt;" gives "&lt;" and not '<'.
bool XmlReader::decodeInto(std::string_view raw, std::string& out, bool attributeValue) {
  out.reserve(out.size() + raw.size());
  for (std::size_t at = 0; at < raw.size(); ++at) {
    const char c = raw[at];
    if (c != '&') {
      // Literal tabs and line breaks in attribute values become spaces, as XML prescribes. One
      // written as "&#10;" takes the path below and is kept.
      out += attributeValue && (c == '\t' || c == '\n' || c == '\r') ? ' ' : c;
      continue;
    }
    // An '&' that starts no reference is kept as it stands.
    const std::size_t semicolon = raw.find(';', at + 1);
    // A name may have at most 39 characters; a semicolon further away is not taken as the end of
    // this reference.
    if (semicolon == std::string_view::npos || semicolon - at > 40) {
      out += '&';
      continue;
    }
    const std::string_view name = raw.substr(at + 1, semicolon - at - 1);
    char32_t cp = 0;
    if (!name.empty() && name[0] == '#') {
      const bool hex = name.size() > 1 && (name[1] == 'x');
      const std::string_view digits = name.substr(hex ? 2 : 1);
      if (digits.empty()) return false;
      for (char d : digits) {
        int value;
        if (d >= '0' && d <= '9') {
          value = d - '0';
        } else if (hex && d >= 'a' && d <= 'f') {
          value = d - 'a' + 10;
        } else if (hex && d >= 'A' && d <= 'F') {
          value = d - 'A' + 10;
        } else {
          return false;
        }
        cp = cp * (hex ? 16 : 10) + static_cast<char32_t>(value);
        // Testing after each digit keeps cp from overflowing however many digits follow. For
        // "&#x20AC;" it grows through 0x2, 0x20 and 0x20A to 0x20AC.
        if (cp > 0x10FFFF) return false;
      }
      // Refusing zero here leaves cp == 0 free to mean an unresolved name further down.
      if (cp == 0 || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    } else if (name == "lt") {
      cp = '<';
    } else if (name == "gt") {
      cp = '>';
    } else if (name == "amp") {
      cp = '&';
    } else if (name == "apos") {
      cp = '\'';
    } else if (name == "quot") {
      cp = '"';
    } else if (resolveEntity_ != nullptr && !name.empty()) {
      cp = resolveEntity_(name);
      // A value from the resolver that is no valid character is treated like an unknown name, so
      // appendUtf8() never receives it.
      if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0;
    }
    if (cp == 0) {
      out += '&';  // unknown: kept literally, the rest follows as plain text
      continue;
    }
    appendUtf8(out, cp);
    // The loop's own step then moves past the semicolon. The unknown case above leaves at on the
    // '&' instead, so the name's characters are copied one by one.
    at = semicolon;
  }
  return true;
}

}  // namespace tessaly
