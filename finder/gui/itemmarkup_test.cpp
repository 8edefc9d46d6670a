// Item markup of the two panes: escaping, file URLs, summary rows and the exact pieces.
#include "finder/gui/itemmarkup.h"

#include <gtest/gtest.h>

namespace tessaly {
namespace {

// Pins the helpers and the two markup functions to exact output, so a changed tag, blank or
// attribute order in a complete item fails here. The helpers are checked first, mostly through
// tables of cases, and the item tests then rely on the same rules in combination. The last test
// searches for pieces instead of comparing the whole text.
TEST(ItemMarkup, EscapesTheFourMarkupCharacters) {
  EXPECT_EQ(escapeHtml("a&b<c>d\"e'f"), "a&amp;b&lt;c&gt;d&quot;e'f");
}

TEST(ItemMarkup, Latin1BecomesUtf8) {
  // The literals are split before "e" because a hex escape takes in every hex digit that follows;
  // "\xDFe" would be read as one oversized character.
  EXPECT_EQ(latin1ToUtf8("Gr\xFC\xDF" "e"), "Gr\xC3\xBC\xC3\x9F" "e");
  EXPECT_EQ(latin1ToUtf8("plain"), "plain");
}

TEST(ItemMarkup, FileUrlKeepsPathsThatAUrlWouldCut) {
  struct Case {
    const char* path;
    const char* url;
  };
  // The rows cover a plain path, a blank with '#' and '?', a literal percent sign, a two-byte
  // UTF-8 letter encoded byte by byte, and a relative path that gains a leading slash.
  const Case cases[] = {
      {"/home/a/Report.doc", "file:///home/a/Report.doc"},
      {"/home/a/my file#1?.txt", "file:///home/a/my%20file%231%3F.txt"},
      {"/x/100%.txt", "file:///x/100%25.txt"},
      {"/x/\xC3\xA4.txt", "file:///x/%C3%A4.txt"},
      {"rel/x.txt", "file:///rel/x.txt"},
  };
  for (const Case& c : cases) {
    // The streamed path names the failing row, since every row reports the same source line.
    EXPECT_EQ(fileUrl(c.path), c.url) << c.path;
  }
}

TEST(ItemMarkup, FileNameAndDirectoryParts) {
  struct Case {
    const char* link;
    const char* name;
    const char* directory;
  };
  // The second row guards the root case: the separator is at index 0, so the folder must be "/"
  // and not an empty text.
  const Case cases[] = {
      {"/docs/sub/Report.doc", "Report.doc", "/docs/sub"},
      {"/a.pdf", "a.pdf", "/"},
      {"plain.txt", "plain.txt", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(fileNamePart(c.link), c.name) << c.link;
    EXPECT_EQ(directoryPart(c.link), c.directory) << c.link;
  }
}

TEST(ItemMarkup, SummaryRowOnlyForReadableTextTypes) {
  struct Case {
    const char* name;
    bool summary;
  };
  // "a.txt.xls" shows that only the last dot counts, and "a.docx" that the extension must match as
  // a whole, not by its beginning.
  const Case cases[] = {{"a.htm", true},   {"a.HTML", true}, {"a.Pdf", true},
                        {"a.doc", true},   {"a.txt", true},  {"main.cpp", false},
                        {"noextension", false}, {"a.txt.xls", false}, {"a.docx", false}};
  for (const Case& c : cases) {
    EXPECT_EQ(showsSummary(c.name), c.summary) << c.name;
  }
}

TEST(ItemMarkup, DbItemIsTheIconNameAndTwoDetailRows) {
  EXPECT_EQ(dbItemMarkup("/opt/t/DeskLore", "Docs_Sub_mdx", "/docs/Sub", "01.02.2026 10:11:12"),
            "<IMG SRC=\"file:///opt/t/DeskLore/folder.gif\" WIDTH=16 HEIGHT=16><SPAN>&nbsp;"
            "Docs_Sub_mdx</SPAN><DIV CLASS=\"INFODIV\" STYLE=\"display:none\"><TABLE><TR><TD "
            "WIDTH=\"100\">Directory</TD><TD WIDTH=\"100%\">/docs/Sub</TD></TR><TR><TD "
            "WIDTH=\"100\">Datum</TD><TD WIDTH=\"100%\">01.02.2026 10:11:12</TD></TR></TABLE>"
            "</DIV>");
}

TEST(ItemMarkup, HitWithSummaryHasThreeRowsInOrder) {
  // The content byte 0xC4 must arrive as 0xC3 0x84, and its '&' and angle brackets as references.
  EXPECT_EQ(hitItemMarkup("/p", "87", "/docs/Report.doc", "Der \xC4rger & <mehr>."),
            "<IMG SRC=\"file:///p/file.gif\" WIDTH=16 HEIGHT=16><SPAN> [87%] Report.doc</SPAN>"
            "<DIV CLASS=\"INFODIV\" STYLE=\"display:none\"><TABLE>"
            "<TR><TD WIDTH=\"100\"><FONT color=\"#006000\">[Summary]</FONT></TD></TR>"
            "<TR><TD WIDTH=\"100%\">Der \xC3\x84rger &amp; &lt;mehr&gt;.</TD></TR>"
            "<TR><TD WIDTH=\"100\"><FONT color=\"#006000\">[File]</FONT></TD></TR>"
            "<TR><TD WIDTH=\"100%\"><A HREF=\"file:///docs/Report.doc\" target=\"_blank\">"
            "Report.doc</A></TD></TR>"
            "<TR><TD WIDTH=\"100\"><FONT color=\"#006000\">[Directory]</FONT></TD></TR>"
            "<TR><TD WIDTH=\"100%\"><A HREF=\"file:///docs\" target=\"_blank\">/docs</A></TD>"
            "</TR></TABLE></DIV>");
}

TEST(ItemMarkup, HitWithoutSummaryAndHostileFileName) {
  // The name holds a tag with a quoted attribute. In the label it must appear as references, in
  // the address as percent escapes; '=' stays because fileUrl lets it through.
  std::string markup = hitItemMarkup("/p", "5", "/src/<b onclick=\"x\">.cpp", "ignored");
  EXPECT_EQ(markup.find("[Summary]"), std::string::npos);
  // The content is dropped altogether for a .cpp hit, not just left without its heading.
  EXPECT_EQ(markup.find("ignored"), std::string::npos);
  EXPECT_EQ(markup.find("<b "), std::string::npos);
  EXPECT_NE(markup.find("<SPAN> [5%] &lt;b onclick=&quot;x&quot;&gt;.cpp</SPAN>"),
            std::string::npos);
  EXPECT_NE(markup.find("HREF=\"file:///src/%3Cb%20onclick=%22x%22%3E.cpp\""), std::string::npos);
}

}  // namespace
}  // namespace tessaly
