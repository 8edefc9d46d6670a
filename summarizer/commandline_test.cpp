// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of splitCommandLine, the raw command line of the program's Windows build.
#include "summarizer/commandline.h"

#include <gtest/gtest.h>

namespace tessaly {
namespace {

TEST(SplitCommandLine, SplitsAtSpacesAndKeepsQuotedPartsTogether) {
  using Arguments = std::vector<std::string>;
  struct Case {
    const char* line;
    Arguments expected;  // after argument 0
  };
  const Case cases[] = {
      {"", {}},
      {"   ", {}},
      {"report.htm", {"report.htm"}},
      {"report.htm -n2 -q -o", {"report.htm", "-n2", "-q", "-o"}},
      {"report.htm   -n2  ", {"report.htm", "-n2"}},  // runs of spaces give no empty tokens
      // A quoted document path with spaces and an -r option with a quoted value: both
      // keep their spaces; the document loses its quotes here, the option in the parser.
      {"\"C:\\My Documents\\Bericht 2.htm\" -r\"C:\\Ref Texte\\ref.txt\" -q",
       {"C:\\My Documents\\Bericht 2.htm", "-r\"C:\\Ref Texte\\ref.txt\"", "-q"}},
      // Text after the closing quote belongs to the token up to the next space; unquoting
      // then removes the token's last character, not the closing quote.
      {"\"a b\"c d", {"a b\"", "d"}},
      // No closing quote: the token runs to the end of the line.
      {"\"open quote -n2", {"open quote -n"}},
      {"\"", {""}},
      {"-n\"5 6\" x", {"-n\"5 6\"", "x"}},
  };
  for (const Case& c : cases) {
    Arguments expected = c.expected;
    expected.insert(expected.begin(), "C:\\Tessaly\\DeskLore\\Tessaly-Preview.exe");
    EXPECT_EQ(splitCommandLine(c.line, "C:\\Tessaly\\DeskLore\\Tessaly-Preview.exe"), expected)
        << c.line;
  }
}

TEST(SplitCommandLine, ProgramNameNullWithoutAModule) {
  EXPECT_EQ(splitCommandLine("x.txt", std::nullopt), (std::vector<std::string>{"NULL", "x.txt"}));
}

TEST(SplitCommandLine, UsesAtMostTwentyArgumentsIncludingTheProgram) {
  std::string line;
  for (int i = 1; i <= 30; ++i) line += "a" + std::to_string(i) + " ";
  const std::vector<std::string> arguments = splitCommandLine(line, "prog");
  ASSERT_EQ(arguments.size(), 20u);
  EXPECT_EQ(arguments[19], "a19");
}

}  // namespace
}  // namespace tessaly
