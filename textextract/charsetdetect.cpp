// SPDX-License-Identifier: GPL-3.0-or-later
// Character set detection: byte-order marks, declarations in markup, UTF-8 validity.
#include "textextract/charsetdetect.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

namespace tessaly {

namespace {

// Works out the encoding of a document from its bytes. The caller feeds a Utf8Validator and hands
// it, with the first bytes, to chooseCharset, which tries one kind of evidence after another and
// stops at the first that answers; detectCharset does both steps for a document in memory. A
// declared name is cut out of the prefix by a small ASCII scanner and mapped through a table of
// reduced spellings. Whatever stays undecided becomes ISO-8859-1, so there is no error result.
// Only the validator keeps state between calls.
char lowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Position of needle (lower-case ASCII) in text from `from` on, letter case ignored.
std::size_t findIgnoreCase(std::string_view text, std::string_view needle, std::size_t from) {
  if (needle.size() > text.size()) return std::string_view::npos;
  for (std::size_t at = from; at + needle.size() <= text.size(); ++at) {
    std::size_t matched = 0;
    while (matched < needle.size() && lowerAscii(text[at + matched]) == needle[matched]) {
      ++matched;
    }
    if (matched == needle.size()) return at;
  }
  return std::string_view::npos;
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

bool isNameChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
         c == '-' || c == '_' || c == '.' || c == ':';
}

// The value after `attribute` inside tag: blanks, "=", blanks, an optional quote, then
// name characters. Empty when the attribute is absent or has no such value.
std::string_view attributeValue(std::string_view tag, std::string_view attribute) {
  std::size_t at = 0;
  // A plain substring search, which is how "charset" is found inside a quoted content attribute:
  // in CONTENT='text/html; charset=ISO-8859-15' the value starts after the inner "=" and stops at
  // the closing quote. The returned view points into tag.
  while ((at = findIgnoreCase(tag, attribute, at)) != std::string_view::npos) {
    std::size_t cursor = at + attribute.size();
    while (cursor < tag.size() && isBlank(tag[cursor])) ++cursor;
    if (cursor < tag.size() && tag[cursor] == '=') {
      ++cursor;
      while (cursor < tag.size() && isBlank(tag[cursor])) ++cursor;
      if (cursor < tag.size() && (tag[cursor] == '"' || tag[cursor] == '\'')) ++cursor;
      std::size_t start = cursor;
      while (cursor < tag.size() && isNameChar(tag[cursor])) ++cursor;
      // An empty value does not end the search: charset="" charset=utf-8 yields utf-8.
      if (cursor > start) return tag.substr(start, cursor - start);
    }
    at += attribute.size();
  }
  return {};
}

}  // namespace

// needed_ counts the continuation bytes still due, and lower_ and upper_ bound the next one. They
// are members so that a sequence cut by the end of one feed goes on in the next: E2 sets needed_
// to 2, and 82 and AC bring it back to 0.
void Utf8Validator::feed(const unsigned char* data, std::size_t size) {
  std::size_t index = 0;
  while (index < size && !invalid_) {
    if (needed_ == 0) {
      // Plain ASCII runs eight bytes at a time.
      while (index + 8 <= size) {
        std::uint64_t word;
        // Copied because data + index need not be aligned for a 64-bit read. The mask tests the
        // top bit of each byte, so the machine's byte order does not matter.
        std::memcpy(&word, data + index, sizeof word);
        if ((word & 0x8080808080808080ull) != 0) break;
        index += 8;
      }
      // The run above may have used up the piece; without this the next line would read past it.
      if (index >= size) break;
      unsigned char lead = data[index++];
      if (lead < 0x80) continue;
      // Set before the lead is checked, so sawMultibyte() says something about UTF-8 only together
      // with valid().
      multibyte_ = true;
      lower_ = 0x80;
      upper_ = 0xBF;
      // C0 and C1 are left out because they could only encode values below 80 in two bytes. ED
      // must be tested before the E1 to EF range, which would otherwise accept surrogates.
      if (lead >= 0xC2 && lead <= 0xDF) {
        needed_ = 1;
      } else if (lead == 0xE0) {
        needed_ = 2;
        lower_ = 0xA0;  // no overlong three-byte forms
      } else if (lead == 0xED) {
        needed_ = 2;
        upper_ = 0x9F;  // no UTF-16 surrogates
      } else if (lead >= 0xE1 && lead <= 0xEF) {
        needed_ = 2;
      } else if (lead == 0xF0) {
        needed_ = 3;
        lower_ = 0x90;
      } else if (lead >= 0xF1 && lead <= 0xF3) {
        needed_ = 3;
      } else if (lead == 0xF4) {
        needed_ = 3;
        upper_ = 0x8F;  // nothing past U+10FFFF
      } else {
        invalid_ = true;
      }
    } else {
      unsigned char next = data[index++];
      if (next < lower_ || next > upper_) {
        invalid_ = true;
      }
      // The narrowed range holds for the second byte only: in E0 A0 80 the last byte would fail
      // against the lower bound A0 without this reset.
      lower_ = 0x80;
      upper_ = 0xBF;
      --needed_;
    }
  }
}

std::optional<ByteOrderMark> findByteOrderMark(std::string_view prefix) {
  if (prefix.size() >= 3 && prefix.substr(0, 3) == "\xEF\xBB\xBF") {
    return ByteOrderMark{Charset::Utf8, 3};
  }
  if (prefix.size() >= 2 && prefix.substr(0, 2) == "\xFF\xFE") {
    return ByteOrderMark{Charset::Utf16LE, 2};
  }
  if (prefix.size() >= 2 && prefix.substr(0, 2) == "\xFE\xFF") {
    return ByteOrderMark{Charset::Utf16BE, 2};
  }
  return std::nullopt;
}

std::optional<Charset> guessUtf16WithoutMark(std::string_view prefix) {
  // The explicit length is needed because the text contains zero bytes; without it the view would
  // end after "<".
  if (prefix.size() >= 4 && prefix.substr(0, 4) == std::string_view("<\0?\0", 4)) {
    return Charset::Utf16LE;
  }
  if (prefix.size() >= 4 && prefix.substr(0, 4) == std::string_view("\0<\0?", 4)) {
    return Charset::Utf16BE;
  }
  // Mostly-Latin text in UTF-16 has a zero in nearly every unit, always on the same
  // side. Ask for a clear majority of units and no zero on the other side.
  std::size_t units = std::min<std::size_t>(prefix.size(), kDeclarationWindow) / 2;
  if (units < 2) return std::nullopt;
  std::size_t zeroLow = 0, zeroHigh = 0;
  for (std::size_t unit = 0; unit < units; ++unit) {
    // zeroLow counts zeros in the first byte of a unit, which is the high-order byte in big-endian
    // text. The five units of "Hello" in UTF-16BE give zeroLow 5 and zeroHigh 0, and 5 * 2 > 5
    // selects Utf16BE; exactly half the units is not enough.
    if (prefix[2 * unit] == '\0') ++zeroLow;
    if (prefix[2 * unit + 1] == '\0') ++zeroHigh;
  }
  if (zeroHigh * 2 > units && zeroLow == 0) return Charset::Utf16LE;
  if (zeroLow * 2 > units && zeroHigh == 0) return Charset::Utf16BE;
  return std::nullopt;
}

std::string_view findDeclaredCharsetName(std::string_view prefix) {
  std::string_view window = prefix.substr(0, std::min(prefix.size(), kDeclarationWindow));
  std::size_t start = 0;
  while (start < window.size() && isBlank(window[start])) ++start;
  if (findIgnoreCase(window, "<?xml", start) == start) {
    std::size_t end = window.find("?>", start);
    std::string_view declaration = window.substr(start, end == std::string_view::npos
                                                            ? std::string_view::npos
                                                            : end - start);
    std::string_view name = attributeValue(declaration, "encoding");
    if (!name.empty()) return name;
  }
  std::size_t cursor = 0;
  while ((cursor = window.find('<', cursor)) != std::string_view::npos) {
    if (window.substr(cursor, 4) == "<!--") {
      std::size_t close = window.find("-->", cursor + 4);
      // A comment that does not close within the window hides the rest of it, so no name is found.
      if (close == std::string_view::npos) break;
      cursor = close + 3;
      continue;
    }
    if (findIgnoreCase(window, "<meta", cursor) == cursor) {
      std::size_t close = window.find('>', cursor);
      std::string_view tag = window.substr(
          cursor, close == std::string_view::npos ? std::string_view::npos : close - cursor);
      std::string_view name = attributeValue(tag, "charset");
      if (!name.empty()) return name;
    }
    ++cursor;
  }
  return {};
}

std::optional<Charset> charsetFromName(std::string_view name) {
  // Compare without case and without the separators that spellings differ in.
  std::string key;
  for (char c : name) {
    if (c != '-' && c != '_' && c != '.' && c != ':' && c != ' ') key += lowerAscii(c);
  }
  struct NamedCharset {
    const char* key;
    Charset charset;
  };
  // Keys must be in the reduced form built above or they never match: "ISO_8859-1" arrives as
  // "iso88591" and "ANSI_X3.4-1968" as "ansix341968".
  static constexpr NamedCharset kNames[] = {
      {"utf8", Charset::Utf8},           {"unicode11utf8", Charset::Utf8},
      {"utf16", Charset::Utf16LE},       {"utf16le", Charset::Utf16LE},
      {"ucs2", Charset::Utf16LE},        {"unicode", Charset::Utf16LE},
      {"utf16be", Charset::Utf16BE},     {"iso88591", Charset::Latin1},
      {"iso885911987", Charset::Latin1}, {"latin1", Charset::Latin1},
      {"l1", Charset::Latin1},           {"isoir100", Charset::Latin1},
      {"cp819", Charset::Latin1},        {"ibm819", Charset::Latin1},
      {"csisolatin1", Charset::Latin1},  {"usascii", Charset::Latin1},
      {"ascii", Charset::Latin1},        {"ansix341968", Charset::Latin1},
      {"iso646us", Charset::Latin1},     {"csascii", Charset::Latin1},
      {"windows1252", Charset::Windows1252}, {"cp1252", Charset::Windows1252},
      {"xcp1252", Charset::Windows1252}, {"iso885915", Charset::Latin9},
      {"latin9", Charset::Latin9},       {"l9", Charset::Latin9},
      {"latin0", Charset::Latin9},       {"csisolatin9", Charset::Latin9},
  };
  for (const NamedCharset& entry : kNames) {
    if (key == entry.key) return entry.charset;
  }
  return std::nullopt;
}

CharsetDecision chooseCharset(std::string_view prefix, bool markup,
                              const Utf8Validator& utf8) {
  // Both early returns must stay ahead of the use of utf8: when a mark or UTF-16 is found,
  // ByteStream::decideCharset skips scanning the rest of the file, and utf8 has seen the first
  // block only.
  if (std::optional<ByteOrderMark> mark = findByteOrderMark(prefix)) {
    return {mark->charset, mark->length};
  }
  if (std::optional<Charset> utf16 = guessUtf16WithoutMark(prefix)) {
    return {*utf16, 0};
  }
  // Plain ASCII is valid too but has no multi-byte sequence; it goes on to the declaration and
  // otherwise ends as Latin1.
  if (utf8.valid() && utf8.sawMultibyte()) {
    return {Charset::Utf8, 0};
  }
  if (markup) {
    std::optional<Charset> declared = charsetFromName(findDeclaredCharsetName(prefix));
    // A declaration read as ASCII cannot truly be UTF-16, and UTF-8 was refused above.
    if (declared == Charset::Latin1 || declared == Charset::Windows1252 ||
        declared == Charset::Latin9) {
      return {*declared, 0};
    }
  }
  return {Charset::Latin1, 0};
}

CharsetDecision detectCharset(std::string_view document, bool markup) {
  Utf8Validator utf8;
  utf8.feed(reinterpret_cast<const unsigned char*>(document.data()), document.size());
  return chooseCharset(document, markup, utf8);
}

}  // namespace tessaly
