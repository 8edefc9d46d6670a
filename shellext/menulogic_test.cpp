// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the context-menu decisions and command lines, with the Windows paths the
// extensions see.
#include "shellext/menulogic.h"

#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>

#include "textextract/textextract.h"

namespace tessaly {
namespace {

// Checks the menu decisions and command lines against literal Windows paths, without a shell or a
// real file. The two ChooseMenuItem tests run tables of paths through the finder and summarize
// rules, and another test compares those rules with the extension tables of text extraction. The
// rest compare labels, install roots and complete command lines character by character, then probe
// the two reasons for refusal, a quote and excess length. The tests share no fixture and can run
// in any order.
TEST(ChooseMenuItem, FinderRulesPickIndexFindOrNothing) {
  struct Case {
    const char* path;
    bool opensAsFile;
    MenuItem expected;
  };
  const Case cases[] = {
      {"C:\\Docs\\Notes", false, MenuItem::kIndex},
      {"C:\\", false, MenuItem::kIndex},
      {"C:\\Docs\\locked.txt", false, MenuItem::kIndex},  // exists but cannot be read
      {"C:\\Docs\\Report.Final.HTML", true, MenuItem::kFind},
      {"C:\\Docs\\page.htm", true, MenuItem::kFind},
      {"C:\\Docs\\Budget.XLS", true, MenuItem::kFind},
      {"C:\\src\\main.c", true, MenuItem::kFind},
      {"C:\\src\\main.Hpp", true, MenuItem::kFind},
      {"C:\\Docs\\notes.md", true, MenuItem::kFind},
      {"C:\\Docs\\Brief.DOCX", true, MenuItem::kFind},
      {"C:\\Mail\\inbox.mbox", true, MenuItem::kFind},
      {"C:\\Docs\\photo.jpg", true, MenuItem::kNone},
      {"C:\\Data\\README", true, MenuItem::kNone},
      {"C:\\Rev.2\\README", true, MenuItem::kNone},  // compared from the folder's '.'
      {"C:\\Docs\\page.htmx", true, MenuItem::kNone},  // whole strings only
      {"C:\\Docs\\archive.txt.gz", true, MenuItem::kNone},
      {"C:\\Docs\\.doc", true, MenuItem::kFind},
      {"", true, MenuItem::kNone},
  };
  for (const Case& c : cases) {
    // The path is streamed so that a failure names its row.
    EXPECT_EQ(ChooseMenuItem(finderMenuRules(), c.path, c.opensAsFile), c.expected) << c.path;
  }
}

TEST(ChooseMenuItem, SummarizeRulesJudgeTheNameAlone) {
  struct Case {
    const char* path;
    MenuItem expected;
  };
  // Budget.XLS, slides.ppt and main.cpp are accepted by the finder rules but not here, so these
  // rows fail if the two lists are mixed up.
  const Case cases[] = {
      {"C:\\Docs\\Readme.Txt", MenuItem::kSummarize},
      {"C:\\My Documents\\a b.htm", MenuItem::kSummarize},
      {"C:\\Docs\\Site.htm", MenuItem::kSummarize},  // a folder with a document's name
      {"C:\\Docs\\scan.PDF", MenuItem::kSummarize},
      {"C:\\Docs\\letter.doc", MenuItem::kSummarize},
      {"C:\\Docs\\Budget.XLS", MenuItem::kNone},
      {"C:\\Docs\\slides.ppt", MenuItem::kNone},
      {"C:\\src\\main.cpp", MenuItem::kNone},
      {"C:\\Docs\\Notes", MenuItem::kNone},
  };
  for (const Case& c : cases) {
    // Whether the path opens makes no difference here.
    EXPECT_EQ(ChooseMenuItem(summarizeMenuRules(), c.path, true), c.expected) << c.path;
    // A result that changed with this flag would mean the summarize rules had started to use the
    // file test.
    EXPECT_EQ(ChooseMenuItem(summarizeMenuRules(), c.path, false), c.expected) << c.path;
  }
}

// The menus offer what text extraction reads for each program: its table's extensions,
// but .xml (a menu item on every configuration file would be noise).
TEST(MenuRules, AgreeWithTheExtensionTables) {
  struct Case {
    // A reference is enough, since the rules are function-local statics that outlive the test.
    const MenuRules& rules;
    ExtensionTable table;
  };
  const Case cases[] = {{finderMenuRules(), ExtensionTable::Finder},
                        {summarizeMenuRules(), ExtensionTable::Summarizer}};
  for (const Case& c : cases) {
    // Sets make the comparison independent of order and work both ways: an extension missing from
    // either side fails. A duplicate within one list goes unnoticed.
    std::set<std::string> fromRules;
    for (std::string_view extension : c.rules.extensions) {
      std::string lower(extension);
      // The rules are written in upper case, while the table's entries are compared as they come,
      // so only this side is folded.
      for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
      fromRules.insert(lower);
    }
    std::set<std::string> fromTable;
    for (const std::string& extension : recognisedExtensions(c.table)) {
      if (extension != ".xml") fromTable.insert(extension);
    }
    EXPECT_EQ(fromRules, fromTable);
  }
}

TEST(MenuItemText, TheThreeItems) {
  EXPECT_EQ(menuItemText(MenuItem::kIndex), "Tessaly KinIndex");
  EXPECT_EQ(menuItemText(MenuItem::kFind), "Tessaly Kinfold");
  EXPECT_EQ(menuItemText(MenuItem::kSummarize), "Tessaly Summarize");
  EXPECT_EQ(menuItemText(MenuItem::kNone), "");
}

TEST(InstallRootFromModulePath, CutsFileNameThenFolder) {
  EXPECT_EQ(InstallRootFromModulePath("D:\\Apps\\T\\DeskLore\\TessalyDFR.dll"), "D:\\Apps\\T");
  EXPECT_EQ(InstallRootFromModulePath("C:\\Programme\\Tessaly\\bin\\TessalyC.dll"),
            "C:\\Programme\\Tessaly");
  // The shortest path that still has a root: two backslashes, with only the drive left after both
  // cuts.
  EXPECT_EQ(InstallRootFromModulePath("D:\\DeskLore\\TessalyT.dll"), "D:");
  // Fewer than two levels: no install root, so nothing broken is started.
  EXPECT_FALSE(InstallRootFromModulePath("D:\\TessalyDFR.dll").has_value());
  EXPECT_FALSE(InstallRootFromModulePath("TessalyDFR.dll").has_value());
}

TEST(BuildFinderCommandLine, ProgramPathThenQuotedOptions) {
  EXPECT_EQ(BuildFinderCommandLine("D:\\Apps\\T", "C:\\Docs\\Notes"),
            "D:\\Apps\\T\\DeskLore\\Kinfold.exe -x\"C:\\Docs\\Notes\" -t\"D:\\Apps\\T\"");
  // The blanks in the folder and file name must stay inside the quotes of -x.
  EXPECT_EQ(BuildFinderCommandLine("D:\\Apps\\T", "C:\\My Documents\\a b.htm"),
            "D:\\Apps\\T\\DeskLore\\Kinfold.exe -x\"C:\\My Documents\\a b.htm\" -t\"D:\\Apps\\T\"");
}

TEST(BuildViewerCommandLine, LauncherPropertyClassPathAndMainClass) {
  // The class path keeps a ';' after its last entry too, just before the closing quote.
  EXPECT_EQ(BuildViewerCommandLine("D:\\Apps\\T", "C:\\Docs\\a.pdf"),
            "jrew -DFILE=\"C:\\Docs\\a.pdf\" -classpath \"D:\\Apps\\T\\DeskLore\\VorSmall.jar;"
            "D:\\Apps\\T\\java\\lib\\rt.jar;D:\\Apps\\T\\java\\lib\\SWINGALL.jar;\" VorFrame");
  EXPECT_EQ(viewerFolder("D:\\Apps\\T"), "D:\\Apps\\T\\java\\bin");
}

TEST(CommandLines, RefuseAQuoteThatCouldAddOptionsAndLinesTooLong) {
  // Unrefused, this quote would close the -x value and let the text after it be read as a second
  // -t option.
  EXPECT_FALSE(BuildFinderCommandLine("D:\\T", "C:\\a\" -tC:\\evil \"").has_value());
  // The root is checked as well as the selection, because it is also placed between quotes.
  EXPECT_FALSE(BuildFinderCommandLine("D:\\T\"", "C:\\a").has_value());
  EXPECT_FALSE(BuildViewerCommandLine("D:\\T", "C:\\a\" -Devil=1 \"").has_value());
  // 3 + 2100 = 2103 characters, over the limit before any program name or option is added.
  const std::string longPath = "C:\\" + std::string(2100, 'a');
  EXPECT_FALSE(BuildFinderCommandLine("D:\\T", longPath).has_value());
  EXPECT_FALSE(BuildViewerCommandLine("D:\\T", longPath).has_value());
  // The longest line that fits leaves room for the terminator of a 2048-character buffer.
  const std::string fixedPart = BuildFinderCommandLine("D:\\T", "")->c_str();
  // With root "D:\T" the line around an empty selection takes 39 characters, so the filler is 2047
  // - 39 = 2008. Measuring it keeps the test valid when the fixed text changes.
  const std::string fits(kCommandLineSize - 1 - fixedPart.size(), 'b');
  // Has to be an ASSERT, since the next line dereferences the optional.
  ASSERT_TRUE(BuildFinderCommandLine("D:\\T", fits).has_value());
  EXPECT_EQ(BuildFinderCommandLine("D:\\T", fits)->size(), kCommandLineSize - 1);
  // One more character makes 2048, the first length refused.
  EXPECT_FALSE(BuildFinderCommandLine("D:\\T", fits + "b").has_value());
}

}  // namespace
}  // namespace tessaly
