// SPDX-License-Identifier: GPL-3.0-or-later
// Turns one XHTML page of an EPUB into paragraphs.
#include "converters/epub/xhtmltext.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "converters/xml/xmlreader.h"
#include "textextract/entities.h"

namespace tessaly {
namespace {

// Walks the XML events of one page and gathers text in a single buffer, which goes to the sink at
// each block boundary. Text and br count only while no hidden element is open. The reader is given
// resolveHtmlEntity for named references, and text becomes Latin-1 as it is appended. On malformed
// XML the unfinished paragraph is dropped, while those already handed over stay with the sink.
constexpr std::string_view kXhtmlNs = "http://www.w3.org/1999/xhtml";
constexpr std::string_view kSvgNs = "http://www.w3.org/2000/svg";

// Elements that end the paragraph before them and start a new one.
constexpr std::array<std::string_view, 34> kBlockElements = {
    "address", "article", "aside",  "blockquote", "body",   "caption", "dd",     "div",    "dl",
    "dt",      "figcaption", "figure", "footer",  "h1",     "h2",      "h3",     "h4",     "h5",
    "h6",      "header",  "hr",     "li",         "main",   "nav",     "ol",     "p",      "pre",
    "section", "table",   "td",     "th",         "tr",     "ul",      "hgroup"};

// Parts of a page that are never shown as text.
constexpr std::array<std::string_view, 5> kHiddenElements = {"head", "script", "style", "template", "title"};

// Compares exactly, so an element name in capitals does not match the lower-case lists.
bool isOneOf(std::string_view name, const auto& names) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// Named references beyond the HTML reader's Latin-1 table that EPUB pages use.
struct NamedCharacter {
  std::string_view name;
  char32_t codePoint;
};
constexpr NamedCharacter kMoreEntities[] = {
    {"ndash", 0x2013},  {"mdash", 0x2014},  {"lsquo", 0x2018},  {"rsquo", 0x2019}, {"sbquo", 0x201A},
    {"ldquo", 0x201C},  {"rdquo", 0x201D},  {"bdquo", 0x201E},  {"hellip", 0x2026}, {"euro", 0x20AC},
    {"bull", 0x2022},   {"trade", 0x2122},  {"thinsp", 0x2009}, {"ensp", 0x2002},  {"emsp", 0x2003},
    {"zwnj", 0x200C},   {"zwj", 0x200D},    {"lrm", 0x200E},    {"rlm", 0x200F},   {"dagger", 0x2020},
    {"Dagger", 0x2021}, {"permil", 0x2030}, {"lsaquo", 0x2039}, {"rsaquo", 0x203A}, {"OElig", 0x152},
    {"oelig", 0x153},   {"Scaron", 0x160},  {"scaron", 0x161},  {"Yuml", 0x178},   {"minus", 0x2212},
    {"apos", 0x27},     {"shy", 0xAD},
};

// Returns 0 for a name neither table knows.
char32_t resolveHtmlEntity(std::string_view name) {
  for (const NamedCharacter& entity : kMoreEntities) {
    if (entity.name == name) return entity.codePoint;
  }
  char buffer[16];
  // Leaves room for the terminating null that decodeEntity's argument needs: names of up to 15
  // characters fit, longer ones count as unknown.
  if (name.empty() || name.size() >= sizeof buffer) return 0;
  std::memcpy(buffer, name.data(), name.size());
  buffer[name.size()] = '\0';
  const int byte = decodeEntity(buffer);
  return byte > 0 ? static_cast<char32_t>(byte) : 0;
}

bool hasVisibleText(std::string_view latin1) {
  return std::any_of(latin1.begin(), latin1.end(), [](char c) {
    // char may be signed; without the cast, letters such as 0xE9 would be negative and count as
    // invisible.
    const auto b = static_cast<unsigned char>(c);
    return b > ' ' && b != 0xA0 && b != 0xAD;
  });
}

}  // namespace

bool convertXhtmlPage(std::string_view xhtml, ParagraphSink& sink, std::string& error) {
  XmlReader reader(xhtml, XmlLimits{}, resolveHtmlEntity);
  std::string paragraph;
  // A count and not a flag, because hidden elements nest: a title inside head goes 1, 2, 1, 0, and
  // text stays hidden until head ends.
  int hiddenDepth = 0;  // open hidden elements
  auto flush = [&] {
    if (hasVisibleText(paragraph)) sink.add(paragraph);
    paragraph.clear();
  };
  while (sink.accepting()) {
    const XmlEvent event = reader.next();
    if (event == XmlEvent::kError) {
      error = reader.errorMessage();
      return false;
    }
    if (event == XmlEvent::kEnd) {
      flush();
      return true;
    }
    if (event == XmlEvent::kText) {
      if (hiddenDepth == 0) appendUtf8AsLatin1(paragraph, reader.text());
      continue;
    }
    const bool starts = event == XmlEvent::kStartElement;
    const std::string_view ns = reader.namespaceUri();
    const std::string_view name = reader.localName();
    // Pages written without the XHTML namespace are still read by their element names.
    const bool html = ns.empty() || ns == kXhtmlNs;
    // Tested before the depth is looked at, so that nested hidden elements keep starts and ends in
    // balance.
    if ((html && isOneOf(name, kHiddenElements)) || (ns == kSvgNs && (name == "title" || name == "desc"))) {
      hiddenDepth += starts ? 1 : -1;
    } else if (hiddenDepth == 0 && html) {
      if (isOneOf(name, kBlockElements)) {
        // Runs for start and end tags alike: "<div>a<p>b</p>c</div>" gives "a", "b" and "c".
        flush();
      } else if (name == "br" && starts) {
        // Only the start counts, so one br adds one blank.
        paragraph.push_back(' ');
      }
    }
  }
  // A sink that stops accepting is not a fault of the page, so error stays untouched.
  return true;
}

}  // namespace tessaly
