// SPDX-License-Identifier: GPL-3.0-or-later
// Entity decoding for Markdown: the HTML reader's Latin-1 table, numeric references in
// both bases, and the names outside Latin-1 that typed text uses most.
#include "converters/markdown/markdownentity.h"

#include <utility>

#include "textextract/entities.h"
#include "textextract/latin1.h"

namespace tessaly {
namespace {

// Names are stored without "&" and ";" and compared with case. This table is searched before
// decodeEntity, so an entry here wins over one there.
constexpr std::pair<std::string_view, char32_t> kTypographicNames[] = {
    {"bdquo", 0x201E}, {"bull", 0x2022},  {"emsp", 0x2003},   {"ensp", 0x2002},  {"euro", 0x20AC},
    {"hellip", 0x2026}, {"ldquo", 0x201C}, {"lsquo", 0x2018}, {"mdash", 0x2014}, {"minus", 0x2212},
    {"ndash", 0x2013}, {"rdquo", 0x201D}, {"rsquo", 0x2019},  {"sbquo", 0x201A}, {"thinsp", 0x2009},
    {"trade", 0x2122}, {"apos", '\''},
};

bool parseNumber(std::string_view digits, int base, char32_t& value) {
  // The digit limits keep value from overflowing: six hex digits reach at most 0xFFFFFF and seven
  // decimal ones 9999999. Leading zeros count as digits too. An empty string, as from "#x", is
  // refused.
  if (digits.empty() || digits.size() > (base == 16 ? 6u : 7u)) return false;
  value = 0;
  for (char c : digits) {
    int d;
    if (c >= '0' && c <= '9') d = c - '0';
    else if (base == 16 && c >= 'a' && c <= 'f') d = c - 'a' + 10;
    else if (base == 16 && c >= 'A' && c <= 'F') d = c - 'A' + 10;
    else return false;
    value = value * base + static_cast<char32_t>(d);
  }
  // A well-formed number that names no usable character still counts as decoded. For example,
  // "#xD800" is a surrogate and becomes U+FFFD, while "#12a" fails above and stays text.
  if (value == 0 || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) value = 0xFFFD;
  return true;
}

}  // namespace

bool appendMarkdownEntity(std::string& out, std::string_view name) {
  if (name.size() >= 2 && name[0] == '#') {
    char32_t cp;
    bool hex = name[1] == 'x' || name[1] == 'X';
    if (!parseNumber(name.substr(hex ? 2 : 1), hex ? 16 : 10, cp)) return false;
    appendLatin1(out, cp);
    return true;
  }
  if (name.empty() || name.size() > 32) return false;
  for (const auto& [entity, cp] : kTypographicNames) {
    if (entity == name) {
      appendLatin1(out, cp);
      return true;
    }
  }
  // decodeEntity takes a C string, and name is a view into the paragraph with no NUL at its end.
  std::string terminated(name);
  int byte = decodeEntity(terminated.c_str());
  if (byte < 0) return false;
  appendLatin1(out, static_cast<char32_t>(byte));
  return true;
}

}  // namespace tessaly
