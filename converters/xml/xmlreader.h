// SPDX-License-Identifier: GPL-3.0-or-later
// A pull reader for the XML inside office containers: namespace-aware, no DTD processing,
// bounded nesting.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tessaly {

enum class XmlEvent { kStartElement, kEndElement, kText, kEnd, kError };

struct XmlLimits {
  int maxDepth = 256;
  std::size_t maxAttributes = 256;
};

// Reads UTF-8 XML (a UTF-8 or UTF-16 byte-order mark, or a UTF-16 document, is converted
// first; so is a document whose declaration names ISO-8859-1, Windows-1252 or US-ASCII).
// Namespaces are resolved: elements and attributes are matched by namespace URI and
// local name; an undeclared prefix is an error. A DOCTYPE is skipped whole: no entity it
// declares is ever expanded, no external entity or URL is ever read. The five predefined
// entities and numeric character references are decoded; any other entity reference is
// handed to `resolveEntity` when given (it returns the code point, or 0 for unknown) and
// is otherwise kept as literal text. CDATA sections are text. Comments and processing
// instructions are skipped. Deeper nesting than maxDepth, malformed markup or a
// truncated document give kError with a message; after kError or kEnd, next() keeps
// returning it. Text outside the root element is ignored; the document ends with the
// root element's end tag. The document's bytes must outlive the reader. Work is linear
// in the document's size.
class XmlReader {
 public:
  using EntityResolver = char32_t (*)(std::string_view name);

  explicit XmlReader(std::string_view document, XmlLimits limits = {}, EntityResolver resolveEntity = nullptr);

  XmlEvent next();

  // For kStartElement / kEndElement (an empty element <a/> gives both, in that order):
  std::string_view localName() const { return localName_; }
  std::string_view namespaceUri() const { return namespaceUri_; }
  bool is(std::string_view namespaceUri, std::string_view localName) const {
    return localName_ == localName && namespaceUri_ == namespaceUri;
  }

  // The attribute's decoded value (UTF-8), or nullopt; kStartElement only.
  std::optional<std::string> attribute(std::string_view namespaceUri, std::string_view localName) const;

  // For kText: decoded character data, UTF-8 (one event may be split into several kText events).
  std::string_view text() const { return text_; }

  // Of the current element (for kText, of the element holding the text); the root element is 1.
  int depth() const { return depth_; }

  // For kError: "line 12: unclosed element <w:p>".
  const std::string& errorMessage() const { return error_; }

 private:
  struct Attribute {
    std::string namespaceUri;
    std::string localName;
    std::string value;
  };
  struct OpenElement {
    std::string qualifiedName;
    std::size_t bindingsBefore;
  };
  struct Binding {
    std::string prefix;
    std::string uri;
  };

  XmlEvent fail(std::string message);
  std::optional<XmlEvent> readMarkup();
  XmlEvent readStartTag();
  XmlEvent readEndTag();
  XmlEvent readCharacterData();
  bool skipDoctype();
  bool skipPast(std::string_view terminator);
  std::string_view readName();
  bool decodeInto(std::string_view raw, std::string& out, bool attributeValue);
  const std::string* lookupPrefix(std::string_view prefix) const;
  bool bindName(std::string_view qualifiedName, bool isElement, std::string& uri, std::string& local);
  void closeElement();
  void declare(std::string prefix, std::string uri);
  void undeclareTo(std::size_t bindings);

  std::string converted_;  // the document as UTF-8 when it was not already
  std::string_view doc_;
  std::size_t pos_ = 0;
  XmlLimits limits_;
  EntityResolver resolveEntity_;

  XmlEvent state_ = XmlEvent::kText;  // the last event; kError and kEnd are final
  bool rootSeen_ = false;
  bool pendingEnd_ = false;
  int depth_ = 0;
  std::vector<OpenElement> open_;
  std::vector<Binding> bindings_;  // the declarations in scope, in document order, to undo them
  std::unordered_map<std::string, std::vector<std::string>> scopes_;  // prefix -> URIs, innermost last
  std::vector<Attribute> attributes_;
  std::vector<std::pair<std::string_view, std::string>> rawAttributes_;  // names point into doc_
  std::string localName_;
  std::string namespaceUri_;
  std::string text_;
  std::string error_;
};

// Appends UTF-8 text to Latin-1 out through appendLatin1; each byte of an invalid
// sequence becomes '?'.
void appendUtf8AsLatin1(std::string& out, std::string_view utf8);

// Decodes one UTF-8 code point at utf8[at] and advances at; returns 0xFFFFFFFF and
// advances by one byte for an invalid sequence.
char32_t decodeUtf8(std::string_view utf8, std::size_t& at);

}  // namespace tessaly
