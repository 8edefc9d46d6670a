// SPDX-License-Identifier: GPL-3.0-or-later
// JSON text for the commands' --json output: string literals and the small objects and
// arrays the commands print. Everything written here is valid UTF-8 and valid JSON.
#pragma once

#include <string>
#include <string_view>

namespace tessaly::cli {

// `text` as a JSON string literal, quotes included. Text that is valid UTF-8 is taken
// as UTF-8. Text that is not (a path with other bytes, as file systems allow) has every
// one of its bytes read as one ISO-8859-1 character, as Tessaly reads such documents.
// The quote, the backslash and the control characters U+0000..U+001F and
// U+007F..U+009F are escaped: \" \\ \b \f \n \r \t, the others as \u00XX.
std::string jsonString(std::string_view text);

// ISO-8859-1 text (sentences, summaries and titles from documents) as a JSON string
// literal: every byte is one ISO-8859-1 character, escaped as jsonString does.
std::string jsonLatin1String(std::string_view latin1);

// One JSON object, built member by member in the order they are added. Keys are the
// program's own ASCII names and are written as jsonString writes them.
class JsonObject {
 public:
  JsonObject& addString(std::string_view key, std::string_view value);   // jsonString
  JsonObject& addLatin1(std::string_view key, std::string_view latin1);  // jsonLatin1String
  JsonObject& addNumber(std::string_view key, long long value);
  JsonObject& addBool(std::string_view key, bool value);
  // A value that is JSON text already: a nested object or array, or null.
  JsonObject& addJson(std::string_view key, std::string_view json);
  // "{...}", "{}" when nothing was added.
  std::string text() const { return "{" + members_ + "}"; }

 private:
  void addKey(std::string_view key);
  std::string members_;
};

// One JSON array of values that are JSON text already.
class JsonArray {
 public:
  JsonArray& add(std::string_view json);
  // "[...]", "[]" when nothing was added.
  std::string text() const { return "[" + elements_ + "]"; }

 private:
  std::string elements_;
};

}  // namespace tessaly::cli
