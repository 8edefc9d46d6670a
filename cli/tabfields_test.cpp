// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the escapes of tab-separated output fields: every control character and the
// backslash escaped, everything else unchanged, and the escapes reversible.
#include "cli/tabfields.h"

#include <gtest/gtest.h>

namespace tessaly::cli {
namespace {

TEST(TabFieldsTest, ControlCharactersAndTheBackslashAreEscaped) {
  struct Case {
    std::string text;
    std::string field;
  };
  const Case cases[] = {
      {"", ""},
      {"/home/ann/report 2.txt", "/home/ann/report 2.txt"},
      {"a\tb\nc\rd", "a\\tb\\nc\\rd"},
      {"C:\\Docs\\t.txt", "C:\\\\Docs\\\\t.txt"},
      {std::string("\0\x01\x1b[31m\x7f", 8), "\\x00\\x01\\x1b[31m\\x7f"},
      // UTF-8 and ISO-8859-1 bytes, C1 range included, are the locale's business.
      {"K\xC3\xB6ln K\xF6ln \x85", "K\xC3\xB6ln K\xF6ln \x85"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(tabField(c.text), c.field) << c.text;
  }
}

// The reading a script does of a field: \\ \t \n \r and \xHH back to bytes.
std::string unescape(const std::string& field) {
  std::string out;
  for (std::size_t i = 0; i < field.size(); ++i) {
    if (field[i] != '\\') {
      out += field[i];
      continue;
    }
    const char escape = field[++i];
    if (escape == 'x') {
      out += static_cast<char>(std::stoi(field.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      out += escape == 't' ? '\t' : escape == 'n' ? '\n' : escape == 'r' ? '\r' : escape;
    }
  }
  return out;
}

TEST(TabFieldsTest, EveryByteReadsBackAndNoFieldHoldsATabOrLineBreak) {
  for (unsigned first = 0; first < 256; ++first) {
    for (unsigned second = 0; second < 256; ++second) {
      const std::string text{static_cast<char>(first), static_cast<char>(second), '\\'};
      const std::string field = tabField(text);
      ASSERT_EQ(field.find_first_of("\t\n\r"), std::string::npos) << first << " " << second;
      ASSERT_EQ(unescape(field), text) << first << " " << second;
    }
  }
}

}  // namespace
}  // namespace tessaly::cli
