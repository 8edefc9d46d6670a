// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target: arbitrary bytes through jsonString. The result must be one valid JSON
// string in well-formed UTF-8 that reads back as the input whenever the input was
// well-formed UTF-8 itself (checked by a decoder of this file's own).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "cli/json.h"

namespace {

// The code point at text[at] and its length in bytes, when text holds a well-formed
// UTF-8 sequence there: shortest form, no surrogate, at most U+10FFFF.
std::optional<std::pair<char32_t, std::size_t>> decodeAt(std::string_view text, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
  const unsigned char lead = byte(0);
  std::size_t length = 0;
  char32_t value = 0;
  if (lead < 0x80) return std::make_pair(char32_t(lead), std::size_t{1});
  if ((lead & 0xE0) == 0xC0) { length = 2; value = lead & 0x1F; }
  else if ((lead & 0xF0) == 0xE0) { length = 3; value = lead & 0x0F; }
  else if ((lead & 0xF8) == 0xF0) { length = 4; value = lead & 0x07; }
  else return std::nullopt;
  if (at + length > text.size()) return std::nullopt;
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return std::nullopt;
    value = (value << 6) | (byte(i) & 0x3F);
  }
  const char32_t shortest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (value < shortest[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
    return std::nullopt;
  }
  return std::make_pair(value, length);
}

bool wellFormed(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    const auto decoded = decodeAt(text, at);
    if (!decoded) return false;
    at += decoded->second;
  }
  return true;
}

// value as UTF-8; enough for the escapes jsonString writes, all below U+0800.
void appendUtf8(std::string& out, char32_t value) {
  if (value < 0x80) {
    out += char(value);
  } else {
    out += char(0xC0 | (value >> 6));
    out += char(0x80 | (value & 0x3F));
  }
}

// The string a JSON string literal stands for; aborts when literal is none.
std::string readJsonString(std::string_view literal) {
  if (literal.size() < 2 || literal.front() != '"' || literal.back() != '"') std::abort();
  std::string text;
  for (std::size_t at = 1; at + 1 < literal.size(); ++at) {
    const char c = literal[at];
    if (c == '"' || static_cast<unsigned char>(c) < 0x20) std::abort();  // must be escaped
    if (c != '\\') {
      text += c;
      continue;
    }
    if (at + 2 >= literal.size()) std::abort();  // a backslash needs what follows
    const char escape = literal[++at];
    switch (escape) {
      case '"': text += '"'; break;
      case '\\': text += '\\'; break;
      case 'b': text += '\b'; break;
      case 'f': text += '\f'; break;
      case 'n': text += '\n'; break;
      case 'r': text += '\r'; break;
      case 't': text += '\t'; break;
      case 'u': {
        // jsonString escapes only U+0000..U+009F this way.
        if (at + 4 >= literal.size() - 1) std::abort();  // four digits before the quote
        const std::string hex(literal.substr(at + 1, 4));
        if (hex.size() != 4 || hex.find_first_not_of("0123456789abcdef") != std::string::npos) {
          std::abort();
        }
        appendUtf8(text, char32_t(std::strtoul(hex.c_str(), nullptr, 16)));
        at += 4;
        break;
      }
      default:
        std::abort();
    }
  }
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const std::string literal = tessaly::cli::jsonString(input);
  if (!wellFormed(literal)) std::abort();
  const std::string text = readJsonString(literal);
  if (!wellFormed(text)) std::abort();
  if (wellFormed(input) && text != input) std::abort();
  return 0;
}
