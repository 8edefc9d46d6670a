// SPDX-License-Identifier: GPL-3.0-or-later
// Encoding values into CDATA sections and decoding them exactly, old files included.
#include "dbservices/cdatavalue.h"

#include <cctype>

#include "dbservices/tagscanner.h"

namespace tessaly {
namespace {

constexpr std::string_view kCdataOpening = "<![CDATA[";
constexpr std::string_view kCdataClosing = "]]>";

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

bool startsWithIgnoreCase(std::string_view text, std::size_t at, std::string_view prefix) {
  // Needs `at` to be at most the text's size, since the subtraction is unsigned.
  if (text.size() - at < prefix.size()) {
    return false;
  }
  for (std::size_t k = 0; k < prefix.size(); ++k) {
    if (std::tolower(static_cast<unsigned char>(text[at + k])) !=
        std::tolower(static_cast<unsigned char>(prefix[k]))) {
      return false;
    }
  }
  return true;
}

}  // namespace

// A "]]>" inside a value would end its section early, so the section is closed between
// its "]]" and its ">" and a new one opened.
std::string encodeCdataValue(std::string_view value) {
  std::string text = "<![CDATA[";
  std::size_t start = 0;
  // Continuing at end + 2 leaves the '>' for the next section. "a]]>b" becomes
  // "<![CDATA[a]]]]><![CDATA[>b]]>", whose sections hold "a]]" and ">b" and join to the same value
  // again.
  for (std::size_t end; (end = value.find("]]>", start)) != std::string_view::npos; start = end + 2) {
    text.append(value.substr(start, end + 2 - start)).append("]]><![CDATA[");
  }
  // An empty value still gets its section, "<![CDATA[]]>", which decodes to an empty string.
  text.append(value.substr(start)).append("]]>");
  return text;
}

// `raw` must not be a view into `decoded`, which is cleared while `raw` is still being read.
bool decodeCdataValue(std::string_view raw, std::string& decoded) {
  // Bare text is returned as it is, with any blanks around it.
  if (raw.find("<!") == std::string_view::npos) {
    decoded.assign(raw);
    return true;
  }
  std::string_view trimmed = raw;
  // Only blanks outside the sections are trimmed; those inside belong to the value and are kept.
  while (!trimmed.empty() && isBlank(trimmed.front())) {
    trimmed.remove_prefix(1);
  }
  while (!trimmed.empty() && isBlank(trimmed.back())) {
    trimmed.remove_suffix(1);
  }
  decoded.clear();
  std::size_t position = 0;
  while (position < trimmed.size() && startsWithIgnoreCase(trimmed, position, kCdataOpening)) {
    std::size_t start = position + kCdataOpening.size();
    std::size_t end = trimmed.find(kCdataClosing, start);
    if (end == std::string_view::npos) {
      break;
    }
    decoded.append(trimmed.substr(start, end - start));
    position = end + kCdataClosing.size();
  }
  if (position == trimmed.size() && position > 0) {
    return true;
  }
  // Accepts one section whose value holds an unsplit "]]>". For "<![CDATA[a]]>b]]>" the loop stops
  // at "b", and cutting 9 characters from the front and 3 from the end of the 17 leaves "a]]>b".
  if (trimmed.size() >= kCdataOpening.size() + kCdataClosing.size() &&
      startsWithIgnoreCase(trimmed, 0, kCdataOpening) &&
      trimmed.substr(trimmed.size() - kCdataClosing.size()) == kCdataClosing) {
    decoded.assign(trimmed.substr(kCdataOpening.size(),
                                  trimmed.size() - kCdataOpening.size() - kCdataClosing.size()));
    return true;
  }
  // The value is still filled in here; false only tells the caller to report it as damaged.
  decoded = stripCdata(raw);
  return false;
}

}  // namespace tessaly
