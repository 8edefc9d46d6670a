// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the Windows command-line quoting, which keeps paths with blanks whole and
// lets no argument add arguments of its own.
#include <gtest/gtest.h>

#include "platform/argquote.h"

using tessaly::platform::joinWindowsCommandLine;
using tessaly::platform::quoteWindowsArgument;

TEST(QuoteWindowsArgument, EnclosesInQuotesAndDoublesTrailingBackslashes) {
  struct Case {
    const char* argument;
    const char* quoted;
  };
  const Case cases[] = {
      {"C:\\Programme\\Tessaly\\DeskLore\\tescvpdf.exe",
       "\"C:\\Programme\\Tessaly\\DeskLore\\tescvpdf.exe\""},
      {"C:\\My Documents\\a b.pdf", "\"C:\\My Documents\\a b.pdf\""},
      {"", "\"\""},
      {"C:\\Temp\\", "\"C:\\Temp\\\\\""},
      {"\\\\server\\share\\\\", "\"\\\\server\\share\\\\\\\\\""},
      {"a\\b", "\"a\\b\""},
  };
  for (const Case& c : cases) {
    std::optional<std::string> quoted = quoteWindowsArgument(c.argument);
    // Stops the test at a refusal, since the next line dereferences the optional.
    ASSERT_TRUE(quoted.has_value()) << c.argument;
    EXPECT_EQ(*quoted, c.quoted) << c.argument;
  }
}

TEST(QuoteWindowsArgument, RefusesADoubleQuote) {
  EXPECT_FALSE(quoteWindowsArgument("C:\\a\" \"-evil").has_value());
  EXPECT_FALSE(quoteWindowsArgument("\"").has_value());
  // The quote is in the last argument, so the two already joined must be dropped and no partial
  // line returned.
  EXPECT_FALSE(joinWindowsCommandLine({"prog.exe", "in.doc", "out\".html"}).has_value());
}

TEST(JoinWindowsCommandLine, JoinsQuotedArgumentsWithSingleBlanks) {
  EXPECT_EQ(joinWindowsCommandLine({"D:\\T\\DeskLore\\tescvwrd.exe", "C:\\Docs\\a b.doc",
                                    "D:\\T\\tmp\\tescv.html"}),
            "\"D:\\T\\DeskLore\\tescvwrd.exe\" \"C:\\Docs\\a b.doc\" \"D:\\T\\tmp\\tescv.html\"");
  // An empty list gives a present but empty string, which differs from the empty optional that
  // marks a refusal.
  EXPECT_EQ(joinWindowsCommandLine({}), "");
}
