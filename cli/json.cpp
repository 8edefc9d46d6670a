// SPDX-License-Identifier: GPL-3.0-or-later
// JSON string literals with escapes, and the object and array builders of --json.
#include "cli/json.h"

#include "textextract/charsetdetect.h"
#include "textextract/latin1.h"

namespace tessaly::cli {
namespace {

// Appends code point `c` below U+0100 as JSON text, escaped when it must or should be:
// a parser rejects raw U+0000..U+001F, and the C1 controls and DEL are escaped so that
// no control character reaches a terminal that shows the output.
void appendEscaped(std::string& out, unsigned char c) {
  static const char kHex[] = "0123456789abcdef";
  switch (c) {
    case '"': out += "\\\""; return;
    case '\\': out += "\\\\"; return;
    case '\b': out += "\\b"; return;
    case '\f': out += "\\f"; return;
    case '\n': out += "\\n"; return;
    case '\r': out += "\\r"; return;
    case '\t': out += "\\t"; return;
    default: break;
  }
  out += "\\u00";
  out += kHex[c >> 4];
  out += kHex[c & 0x0F];
}

bool needsEscape(unsigned char c) { return c < 0x20 || c == '"' || c == '\\' || c == 0x7F; }

// `utf8` (valid UTF-8) as a JSON string literal.
std::string quoteUtf8(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size() + 2);
  out += '"';
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    if (needsEscape(c)) {
      appendEscaped(out, c);
    } else if (c == 0xC2 && i + 1 < utf8.size() &&
               static_cast<unsigned char>(utf8[i + 1]) <= 0x9F) {
      // U+0080..U+009F, the C1 controls: their UTF-8 form is C2 80..C2 9F.
      appendEscaped(out, static_cast<unsigned char>(utf8[++i]));
    } else {
      out += static_cast<char>(c);
    }
  }
  out += '"';
  return out;
}

}  // namespace

std::string jsonString(std::string_view text) {
  Utf8Validator validator;
  validator.feed(reinterpret_cast<const unsigned char*>(text.data()), text.size());
  return validator.valid() ? quoteUtf8(text) : jsonLatin1String(text);
}

std::string jsonLatin1String(std::string_view latin1) {
  return quoteUtf8(latin1ToUtf8(std::string(latin1)));
}

void JsonObject::addKey(std::string_view key) {
  if (!members_.empty()) members_ += ',';
  members_ += jsonString(key);
  members_ += ':';
}

JsonObject& JsonObject::addString(std::string_view key, std::string_view value) {
  addKey(key);
  members_ += jsonString(value);
  return *this;
}

JsonObject& JsonObject::addLatin1(std::string_view key, std::string_view latin1) {
  addKey(key);
  members_ += jsonLatin1String(latin1);
  return *this;
}

JsonObject& JsonObject::addNumber(std::string_view key, long long value) {
  addKey(key);
  members_ += std::to_string(value);
  return *this;
}

JsonObject& JsonObject::addBool(std::string_view key, bool value) {
  addKey(key);
  members_ += value ? "true" : "false";
  return *this;
}

JsonObject& JsonObject::addJson(std::string_view key, std::string_view json) {
  addKey(key);
  members_ += json;
  return *this;
}

JsonArray& JsonArray::add(std::string_view json) {
  if (!elements_.empty()) elements_ += ',';
  elements_ += json;
  return *this;
}

}  // namespace tessaly::cli
