// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of jsonString: escapes, characters kept as they are, and bytes that are not
// UTF-8 replaced so the output stays valid.
#include "cli/json.h"

#include <gtest/gtest.h>

#include <string>

namespace tessaly::cli {
namespace {

TEST(JsonString, EscapesQuotesBackslashesAndControlCharacters) {
  struct Case {
    std::string text;
    std::string expected;
  };
  const Case cases[] = {
      {"", "\"\""},
      {"plain text", "\"plain text\""},
      {"say \"hi\"", "\"say \\\"hi\\\"\""},
      {"C:\\Tessaly\\tmp", "\"C:\\\\Tessaly\\\\tmp\""},
      {"a\nb\rc\td\be\ff", "\"a\\nb\\rc\\td\\be\\ff\""},
      {std::string("nul\0end", 7), "\"nul\\u0000end\""},
      {"\x01\x1f\x7f", "\"\\u0001\\u001f\\u007f\""},
      // C1 controls (U+0085, U+009B) are escaped; U+00A0 and up are text.
      {"\xC2\x85\xC2\x9B\xC2\xA0", "\"\\u0085\\u009b\xC2\xA0\""},
      // '/' and ordinary letters need nothing.
      {"a/b", "\"a/b\""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(jsonString(c.text), c.expected) << c.expected;
  }
}

TEST(JsonString, KeepsWellFormedUtf8AndReplacesEveryOtherByte) {
  const std::string replacement = "\xEF\xBF\xBD";
  struct Case {
    const char* what;
    std::string text;
    std::string expected;  // between the quotes
  };
  const Case cases[] = {
      {"two, three and four bytes", "K\xC3\xB6ln \xE2\x82\xAC \xF0\x9D\x84\x9E",
       "K\xC3\xB6ln \xE2\x82\xAC \xF0\x9D\x84\x9E"},
      {"largest code point", "\xF4\x8F\xBF\xBF", "\xF4\x8F\xBF\xBF"},
      {"a Latin-1 letter", "K\xF6ln", "K" + replacement + "ln"},
      {"a lone continuation byte", "a\x80z", "a" + replacement + "z"},
      // A cut sequence loses only its own bytes; the letter after it stays.
      {"cut before a letter", "\xE2\x82z", replacement + replacement + "z"},
      {"cut at the end", "ok\xF0\x9D\x84", "ok" + replacement + replacement + replacement},
      {"overlong slash", "\xC0\xAF", replacement + replacement},
      {"overlong three bytes", "\xE0\x80\xAF", replacement + replacement + replacement},
      {"surrogate", "\xED\xA0\x80", replacement + replacement + replacement},
      {"past U+10FFFF", "\xF4\x90\x80\x80", replacement + replacement + replacement + replacement},
      {"bytes never used", "\xFE\xFF", replacement + replacement},
      // A quote right after a broken lead byte is still escaped.
      {"broken lead before a quote", "\xC3\"", replacement + "\\\""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(jsonString(c.text), "\"" + c.expected + "\"") << c.what;
  }
}

}  // namespace
}  // namespace tessaly::cli
