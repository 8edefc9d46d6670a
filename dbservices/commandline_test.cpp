// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the finder's -x / -t command line in its Windows and argument forms.
#include "dbservices/commandline.h"

#include <gtest/gtest.h>

namespace tessaly {
namespace {

TEST(ParseWindowsCommandLine, Cases) {
  struct Case {
    const char* line;
    bool hasDocument;
    const char* documentPath;
    const char* installRoot;
  };
  const Case cases[] = {
      {"-x\"C:\\Docs\\Sub\" -t\"C:\\Programme\\Tessaly\"", true, "C:\\Docs\\Sub",
       "C:\\Programme\\Tessaly"},
      {"-x\"C:\\Docs\\a b.doc\" -t\"C:\\Prog\"", true, "C:\\Docs\\a b.doc", "C:\\Prog"},
      {"-xC:\\Docs\\a b.doc -tC:\\Prog", true, "C:\\Docs\\a", "C:\\Prog"},  // unquoted: ends at a blank
      {"-x\"C:\\Docs\"", true, "C:\\Docs", ""},
      {"-x\"C:\\my-docs\\x.txt\" -t\"C:\\P\"", true, "C:\\my-docs\\x.txt", "C:\\P"},
      {"-x\"C:\\a.doc\" -q\"C:\\P\"", true, "C:\\a.doc", "-q\"C:\\P"},  // not -t: the rest from '-'
      {"-x\"C:\\a.doc\" -tC:\\Prog", true, "C:\\a.doc", "C:\\Prog"},    // unquoted root keeps its end
      {"-xC:\\a.doc -t\"C:\\P\"", true, "C:\\a.doc", "C:\\P"},
      {"-x\"\"", true, "", ""},
      {"-x", true, "", ""},
      {"", false, "", ""},
      {"C:\\Docs", false, "", ""},
      {"-t\"C:\\P\" -x\"C:\\Docs\"", false, "", ""},  // must begin with -x
  };
  for (const Case& c : cases) {
    FinderCommandLine parsed = parseWindowsCommandLine(c.line);
    EXPECT_EQ(parsed.hasDocument, c.hasDocument) << c.line;
    EXPECT_EQ(parsed.documentPath, c.documentPath) << c.line;
    EXPECT_EQ(parsed.installRoot, c.installRoot) << c.line;
  }
}

TEST(ParseFinderArguments, Cases) {
  struct Case {
    std::vector<std::string> arguments;
    bool hasDocument;
    const char* documentPath;
    const char* installRoot;
  };
  const Case cases[] = {
      {{"-x/home/ann/Docs/Sub", "-t/opt/tessaly"}, true, "/home/ann/Docs/Sub", "/opt/tessaly"},
      {{"-t/opt/tessaly", "-x/home/ann/a b.doc"}, true, "/home/ann/a b.doc", "/opt/tessaly"},
      {{"-x\"quoted\" -t", "-t"}, true, "\"quoted\" -t", ""},  // the rest unchanged
      {{"-x/a", "-x/b", "-t/r", "-t/s"}, true, "/a", "/r"},
      {{"-t/opt/tessaly"}, false, "", "/opt/tessaly"},
      {{}, false, "", ""},
  };
  for (const Case& c : cases) {
    FinderCommandLine parsed = parseFinderArguments(c.arguments);
    EXPECT_EQ(parsed.hasDocument, c.hasDocument);
    EXPECT_EQ(parsed.documentPath, c.documentPath);
    EXPECT_EQ(parsed.installRoot, c.installRoot);
  }
}

}  // namespace
}  // namespace tessaly
