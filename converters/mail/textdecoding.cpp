// SPDX-License-Identifier: GPL-3.0-or-later
// Transfer decodings, charset decoding through text extraction's tables and encoded
// words of header values.
#include "converters/mail/textdecoding.h"

#include <optional>

#include "textextract/charsetdetect.h"
#include "textextract/latin1.h"

namespace tessaly {
namespace {

constexpr std::size_t kLongestEncodedWord = 1024;
// A header value is decoded up to here: no subject or file name is longer, and every
// "=?" in a value costs a search of up to kLongestEncodedWord bytes.
constexpr std::size_t kLongestHeaderValue = 64 * 1024;

int base64Value(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// appendLatin1, but line ends stay: plain text parts end their paragraphs at empty lines.
void appendCharacter(std::string& out, char32_t cp) {
  if (cp == '\n' || cp == '\r') out.push_back(static_cast<char>(cp));
  else appendLatin1(out, cp);
}

// Appends cp, folding a combining mark into the letter before it where Latin-1 has the
// composed letter ("a" + U+0308 is "\xE4"), as text extraction's own decoding does.
void appendComposed(std::string& out, char32_t& held, char32_t cp) {
  if (held != 0 && isCombiningMark(cp)) {
    if (char32_t composed = composeLatin1(held, cp); composed != 0) {
      held = composed;
      return;
    }
  }
  if (held != 0) appendCharacter(out, held);
  held = cp;
}

std::string utf8ToLatin1(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  char32_t held = 0;
  for (std::size_t i = 0; i < bytes.size();) {
    auto lead = static_cast<unsigned char>(bytes[i]);
    int needed = lead < 0x80 ? 0 : lead > 0xF4 ? -1 : lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC2 ? 1 : -1;
    char32_t cp = lead;
    std::size_t length = 1;
    if (needed < 0 || (needed > 0 && i + static_cast<std::size_t>(needed) >= bytes.size())) {
      cp = 0xFFFD;  // a stray or cut byte: a blank, not a wrong letter
    } else if (needed > 0) {
      cp = lead & (0x3F >> needed);
      bool ok = true;
      for (int k = 1; ok && k <= needed; ++k) {
        auto next = static_cast<unsigned char>(bytes[i + k]);
        ok = (next & 0xC0) == 0x80;
        cp = (cp << 6) | (next & 0x3F);
      }
      if (ok) length += needed;
      const char32_t smallest = needed == 1 ? 0x80 : needed == 2 ? 0x800 : 0x10000;
      if (!ok || cp < smallest || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
    }
    i += length;
    appendComposed(out, held, cp == 0 ? 0xFFFD : cp);
  }
  if (held != 0) appendCharacter(out, held);
  return out;
}

std::string utf16ToLatin1(std::string_view bytes, bool littleEndian) {
  std::string out;
  char32_t held = 0;
  std::size_t i = 0;
  auto unit = [&](std::size_t at) {
    auto a = static_cast<unsigned char>(bytes[at]);
    auto b = static_cast<unsigned char>(bytes[at + 1]);
    return littleEndian ? char32_t(a | (b << 8)) : char32_t((a << 8) | b);
  };
  // A byte-order mark decides the order and is no text.
  if (bytes.size() >= 2) {
    char32_t first = unit(0);
    if (first == 0xFEFF) i = 2;
    if (first == 0xFFFE) {
      littleEndian = !littleEndian;
      i = 2;
    }
  }
  for (; i + 1 < bytes.size(); i += 2) {
    char32_t cp = unit(i);
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 3 < bytes.size()) {
      char32_t low = unit(i + 2);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
        i += 2;
      }
    }
    if (cp >= 0xD800 && cp <= 0xDFFF) cp = 0xFFFD;
    appendComposed(out, held, cp == 0 ? 0xFFFD : cp);
  }
  if (held != 0) appendCharacter(out, held);
  return out;
}

std::string singleByteToLatin1(std::string_view bytes, Charset charset) {
  std::string out;
  out.reserve(bytes.size());
  for (char c : bytes) {
    auto b = static_cast<unsigned char>(c);
    char32_t cp = b;
    if (charset == Charset::Windows1252) {
      cp = windows1252ToUnicode(b);
      if (cp == 0 && b != 0) cp = b;
    } else if (charset == Charset::Latin9) {
      cp = latin9ToUnicode(b);
    }
    appendCharacter(out, cp);
  }
  return out;
}

bool isValidUtf8(std::string_view bytes) {
  Utf8Validator validator;
  validator.feed(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
  return validator.valid();
}

// One encoded word at text[pos] ("=?charset?B?text?="): its decoded text and its end.
std::optional<std::string> decodeEncodedWord(std::string_view text, std::size_t pos, std::size_t& end) {
  if (text.compare(pos, 2, "=?") != 0) return std::nullopt;
  const std::string_view head = text.substr(pos + 2, kLongestEncodedWord);
  const std::size_t charsetEnd = head.find_first_of("? \t\r\n");
  if (charsetEnd == std::string_view::npos || head[charsetEnd] != '?') return std::nullopt;
  const std::size_t q1 = pos + 2 + charsetEnd;
  if (q1 + 2 >= text.size() || text[q1 + 2] != '?') return std::nullopt;
  // An encoded word holds no white space and is short (75 bytes by the standard; mail
  // programs write longer ones), so the search for its end stops early.
  std::size_t close = std::string_view::npos;
  for (std::size_t i = q1 + 3; i + 1 < text.size() && i < q1 + 3 + kLongestEncodedWord; ++i) {
    const char c = text[i];
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') break;
    if (c == '?' && text[i + 1] == '=') {
      close = i;
      break;
    }
  }
  if (close == std::string_view::npos) return std::nullopt;
  std::string_view charset = text.substr(pos + 2, q1 - pos - 2);
  // "charset*language": the language tag plays no part here.
  charset = charset.substr(0, charset.find('*'));
  const char encoding = text[q1 + 1];
  std::string_view payload = text.substr(q1 + 3, close - q1 - 3);
  if (charset.empty()) return std::nullopt;
  std::string bytes;
  if (encoding == 'B' || encoding == 'b') {
    // A word cut short still gives what it holds; it cannot harm its neighbours.
    decodeBase64(payload, bytes);
  } else if (encoding == 'Q' || encoding == 'q') {
    for (std::size_t i = 0; i < payload.size(); ++i) {
      if (payload[i] == '_') {
        bytes.push_back(' ');
      } else if (payload[i] == '=' && i + 2 < payload.size() && hexValue(payload[i + 1]) >= 0 &&
                 hexValue(payload[i + 2]) >= 0) {
        bytes.push_back(static_cast<char>(hexValue(payload[i + 1]) * 16 + hexValue(payload[i + 2])));
        i += 2;
      } else {
        bytes.push_back(payload[i]);
      }
    }
  } else {
    return std::nullopt;
  }
  end = close + 2;
  return charsetToLatin1(bytes, charset);
}

}  // namespace

bool decodeBase64(std::string_view text, std::string& out) {
  unsigned int group = 0;
  int filled = 0;
  int padding = 0;
  for (char c : text) {
    if (c == '\r' || c == '\n' || c == ' ' || c == '\t') continue;
    if (c == '=') {
      ++padding;
      continue;
    }
    int value = base64Value(c);
    if (value < 0 || padding > 0) return false;  // a stray character, or text after the end
    group = (group << 6) | static_cast<unsigned int>(value);
    if (++filled == 4) {
      out.push_back(static_cast<char>(group >> 16));
      out.push_back(static_cast<char>((group >> 8) & 0xFF));
      out.push_back(static_cast<char>(group & 0xFF));
      group = 0;
      filled = 0;
    }
  }
  if (filled == 1) return false;
  if (filled == 2) out.push_back(static_cast<char>(group >> 4));
  if (filled == 3) {
    out.push_back(static_cast<char>(group >> 10));
    out.push_back(static_cast<char>((group >> 2) & 0xFF));
  }
  return true;
}

std::string decodeQuotedPrintable(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    const bool hasLineEnd = end != std::string_view::npos;
    text.remove_prefix(hasLineEnd ? end + 1 : text.size());
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
    bool softBreak = !line.empty() && line.back() == '=';
    if (softBreak) line.remove_suffix(1);
    for (std::size_t i = 0; i < line.size(); ++i) {
      if (line[i] == '=' && i + 2 < line.size() &&
          hexValue(line[i + 1]) >= 0 && hexValue(line[i + 2]) >= 0) {
        out.push_back(static_cast<char>(hexValue(line[i + 1]) * 16 + hexValue(line[i + 2])));
        i += 2;
      } else {
        out.push_back(line[i]);
      }
    }
    if (hasLineEnd && !softBreak) out.push_back('\n');
  }
  return out;
}

std::string charsetToLatin1(std::string_view bytes, std::string_view charsetName) {
  std::optional<Charset> charset;
  if (charsetName.empty()) {
    charset = isValidUtf8(bytes) ? Charset::Utf8 : Charset::Windows1252;
  } else {
    charset = charsetFromName(charsetName);
  }
  if (!charset) {
    std::string out(bytes);
    for (char& c : out) {
      if (static_cast<unsigned char>(c) >= 0x80) c = ' ';
    }
    return out;
  }
  switch (*charset) {
    case Charset::Utf8: return utf8ToLatin1(bytes);
    case Charset::Utf16LE: return utf16ToLatin1(bytes, true);
    case Charset::Utf16BE: return utf16ToLatin1(bytes, false);
    case Charset::Latin1:
    case Charset::Windows1252:
    case Charset::Latin9: return singleByteToLatin1(bytes, *charset);
  }
  return singleByteToLatin1(bytes, Charset::Latin1);
}

std::string decodeHeaderValue(std::string_view value) {
  value = value.substr(0, kLongestHeaderValue);
  std::string out;
  std::string plain;       // undecoded text since the last encoded word
  bool afterWord = false;  // the last thing appended was an encoded word
  auto flushPlain = [&](bool beforeWord) {
    // Only white space between two encoded words: it separates nothing.
    bool onlyBlanks = plain.find_first_not_of(" \t\r\n") == std::string::npos;
    if (!(afterWord && beforeWord && onlyBlanks)) out += charsetToLatin1(plain, {});
    plain.clear();
  };
  for (std::size_t pos = 0; pos < value.size();) {
    std::size_t end = 0;
    if (value[pos] == '=' && pos + 1 < value.size() && value[pos + 1] == '?') {
      if (std::optional<std::string> decoded = decodeEncodedWord(value, pos, end)) {
        flushPlain(true);
        out += *decoded;
        afterWord = true;
        pos = end;
        continue;
      }
    }
    plain.push_back(value[pos++]);
  }
  flushPlain(false);
  return out;
}

}  // namespace tessaly
