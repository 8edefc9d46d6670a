// SPDX-License-Identifier: GPL-3.0-or-later
// The raw command-line splitter: quotes, spaces, the token count and the length limit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tescvbin/commandline.h"

namespace tessaly {
namespace {

using Tokens = std::vector<std::string>;

TEST(SplitCommandLine, Cases) {
  struct Case {
    std::string line;
    Tokens expected;
  };
  const Case cases[] = {
      {"\"C:\\My Docs\\table.xls\" \"C:\\tmp\\out put.html\"",
       {"C:\\My Docs\\table.xls", "C:\\tmp\\out put.html"}},
      {"in.xls out.html", {"in.xls", "out.html"}},
      {"   in.xls    out.html   ", {"in.xls", "out.html"}},
      {"\"in.xls\"out.html", {"in.xls", "out.html"}},
      {"\"unclosed quote here", {"unclosed quote here"}},
      {"\"\" next", {"", "next"}},
      {"", {}},
      {"     ", {}},
      {"1 2 3 4 5 6 7 8 9 10 11 12", {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(splitCommandLine(c.line), c.expected) << c.line;
  }
}

TEST(SplitCommandLine, LongTokensAreCutAndContinue) {
  std::string longPath(2500, 'p');
  EXPECT_EQ(splitCommandLine(longPath + " out"),
            (Tokens{std::string(1023, 'p'), std::string(1023, 'p'), std::string(454, 'p'),
                    "out"}));
  // The rest of a quoted token stays quoted: its spaces do not split it.
  std::string quoted = std::string(1020, 'q') + " with space";
  EXPECT_EQ(splitCommandLine("\"" + quoted + "\" out"),
            (Tokens{quoted.substr(0, 1023), quoted.substr(1023), "out"}));
  // Exactly 1023 bytes is not cut.
  EXPECT_EQ(splitCommandLine(std::string(1023, 'x') + " y"),
            (Tokens{std::string(1023, 'x'), "y"}));
}

}  // namespace
}  // namespace tessaly
