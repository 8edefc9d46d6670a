// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the --json text: string escapes, the rule for text that is not UTF-8, and the
// object and array builders.
#include "cli/json.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "textextract/charsetdetect.h"
#include "textextract/latin1.h"

namespace tessaly::cli {
namespace {

TEST(JsonTest, StringsAreEscapedAndNonUtf8BytesReadAsLatin1) {
  struct Case {
    std::string text;
    std::string literal;
  };
  const Case cases[] = {
      {"", "\"\""},
      {"plain/path.txt", "\"plain/path.txt\""},
      {"say \"hi\"", "\"say \\\"hi\\\"\""},
      {"C:\\Docs\\a.txt", "\"C:\\\\Docs\\\\a.txt\""},
      {"a\nb\tc\rd\be\ff", "\"a\\nb\\tc\\rd\\be\\ff\""},
      {std::string("nul\0end", 7), "\"nul\\u0000end\""},
      {"\x01\x1f\x7f", "\"\\u0001\\u001f\\u007f\""},
      // Valid UTF-8 stays as it is, but a C1 control (U+0085) is escaped.
      {"K\xC3\xB6ln \xE4\xB8\xAD \xF0\x9F\x98\x80", "\"K\xC3\xB6ln \xE4\xB8\xAD \xF0\x9F\x98\x80\""},
      {"next\xC2\x85line", "\"next\\u0085line\""},
      // Not UTF-8: every byte one ISO-8859-1 character, the C1 range escaped.
      {"K\xF6ln.txt", "\"K\xC3\xB6ln.txt\""},
      {"\xC3\x28", "\"\xC3\x83(\""},
      {"bad\x85\xFF", "\"bad\\u0085\xC3\xBF\""},
      // One invalid byte makes the whole text Latin-1, also its valid UTF-8 part.
      {"\xC3\xA9\xE9", "\"\xC3\x83\xC2\xA9\xC3\xA9\""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(jsonString(c.text), c.literal) << c.text;
  }
  EXPECT_EQ(jsonLatin1String("Gr\xFC\xDF" "e\t\"\\"), "\"Gr\xC3\xBC\xC3\x9F" "e\\t\\\"\\\\\"");
  // Latin-1 text is never taken for UTF-8, even when its bytes would pass as such.
  EXPECT_EQ(jsonLatin1String("\xC3\xA9"), "\"\xC3\x83\xC2\xA9\"");
}

// Reads a JSON string literal back into UTF-8, as a parser does; none when it is not a
// literal a parser accepts.
std::optional<std::string> parseLiteral(const std::string& literal) {
  if (literal.size() < 2 || literal.front() != '"' || literal.back() != '"') return std::nullopt;
  std::string out;
  for (std::size_t i = 1; i + 1 < literal.size(); ++i) {
    const auto c = static_cast<unsigned char>(literal[i]);
    if (c < 0x20 || c == '"') return std::nullopt;
    if (c != '\\') {
      out += static_cast<char>(c);
      continue;
    }
    if (++i + 1 >= literal.size()) return std::nullopt;
    const char escape = literal[i];
    const std::string simple = "\"\\/bfnrt";
    const std::string meaning = "\"\\/\b\f\n\r\t";
    if (std::size_t at = simple.find(escape); at != std::string::npos) {
      out += meaning[at];
    } else if (escape == 'u' && i + 5 < literal.size()) {
      const auto code =
          static_cast<unsigned>(std::stoul(literal.substr(i + 1, 4), nullptr, 16));
      if (code >= 0xD800 && code <= 0xDFFF) return std::nullopt;  // never needed here
      if (code < 0x80) {
        out += static_cast<char>(code);
      } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
      } else {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
      }
      i += 4;
    } else {
      return std::nullopt;
    }
  }
  return out;
}

bool validUtf8(const std::string& text) {
  Utf8Validator validator;
  validator.feed(reinterpret_cast<const unsigned char*>(text.data()), text.size());
  return validator.valid();
}

TEST(JsonTest, EveryOneAndTwoByteTextGivesValidJsonThatReadsBackAsItsCharacters) {
  for (unsigned first = 0; first < 256; ++first) {
    for (unsigned second = 0; second < 257; ++second) {  // 256: the one-byte text
      std::string text(1, static_cast<char>(first));
      if (second < 256) text += static_cast<char>(second);
      const std::string literal = jsonString(text);
      ASSERT_TRUE(validUtf8(literal)) << first << " " << second;
      for (char c : literal) {
        ASSERT_FALSE(static_cast<unsigned char>(c) < 0x20 || c == 0x7F) << first << " " << second;
      }
      const std::optional<std::string> back = parseLiteral(literal);
      ASSERT_TRUE(back.has_value()) << literal;
      EXPECT_EQ(*back, validUtf8(text) ? text : latin1ToUtf8(text)) << first << " " << second;
    }
  }
}

TEST(JsonTest, ObjectsAndArraysKeepTheOrderOfTheirMembers) {
  JsonArray hits;
  hits.add(JsonObject().addNumber("vote", 87).addString("path", "/d/a\tb.txt").text());
  hits.add(JsonObject().addNumber("vote", -1).addLatin1("summary", "K\xF6ln").text());
  const std::string text = JsonObject()
                               .addJson("hits", hits.text())
                               .addBool("found", true)
                               .addBool("gone", false)
                               .addJson("title", "null")
                               .addJson("none", JsonArray().text())
                               .addJson("empty", JsonObject().text())
                               .text();
  EXPECT_EQ(text,
            "{\"hits\":[{\"vote\":87,\"path\":\"/d/a\\tb.txt\"},"
            "{\"vote\":-1,\"summary\":\"K\xC3\xB6ln\"}],"
            "\"found\":true,\"gone\":false,\"title\":null,\"none\":[],\"empty\":{}}");
}

}  // namespace
}  // namespace tessaly::cli
