// Tests of the list item markup: the hit and DB item templates and HTML escaping.
#include "finder/itemmarkup.h"

#include <gtest/gtest.h>

namespace tessaly {
namespace {

const std::string kSummaryRows =
    "<TR><TD WIDTH=\"100\"><FONT color=\"#006000\">[Summary]</FONT></TD></TR>";

TEST(HitItemMarkup, ReportDocWithVote87) {
  RankEntry hit;
  hit.vote = "87";
  hit.link = "C:\\Docs\\Report.doc";
  hit.content = "Umsatz stieg um 5 %.";
  EXPECT_EQ(hitItemMarkup(hit, "C:\\Prog\\DeskLore"),
            "<IMG SRC=\"C:\\Prog\\DeskLore/file.gif\" WIDTH=16 HEIGHT=16>"
            "<SPAN> [87%] Report.doc</SPAN>"
            "<DIV CLASS=\"INFODIV\" STYLE=\"display:none\"><TABLE>"
            "<TR><TD WIDTH=\"100\"><FONT color=\"#006000\">[Summary]</FONT></TD></TR>"
            "<TR><TD WIDTH=\"100%\">Umsatz stieg um 5 %.</TD></TR>"
            "<TR><TD WIDTH=\"100\"><FONT color=\"#006000\">[File]</FONT></TD></TR>"
            "<TR><TD WIDTH=\"100%\"><A HREF=\"C:\\Docs\\Report.doc\" target=\"_blank\">Report.doc</A></TD></TR>"
            "<TR><TD WIDTH=\"100\"><FONT color=\"#006000\">[Directory]</FONT></TD></TR>"
            "<TR><TD WIDTH=\"100%\"><A HREF=\"C:\\Docs\" target=\"_blank\">C:\\Docs</A></TD></TR>"
            "</TABLE></DIV>");
}

TEST(HitItemMarkup, SummaryRowsDirectoryAndEscaping) {
  struct Case {
    const char* link;
    bool summary;
    const char* shownName;
    const char* directoryLink;
  };
  const Case cases[] = {
      {"C:\\a.pdf", true, "a.pdf", "<A HREF=\"C:\" target=\"_blank\">C:</A>"},
      {"D:\\src\\main.cpp", false, "main.cpp", "<A HREF=\"D:\\src\" target=\"_blank\">D:\\src</A>"},
      {"/home/ann/Page.HTML", true, "Page.HTML", "<A HREF=\"/home/ann\" target=\"_blank\">/home/ann</A>"},
      {"/home/ann/README", false, "README", "<A HREF=\"/home/ann\" target=\"_blank\">/home/ann</A>"},
      {"notes.txt", true, "notes.txt", "<A HREF=\"\" target=\"_blank\"></A>"},
      {"/x/\"a&b\"<c>.txt", true, "&quot;a&amp;b&quot;&lt;c&gt;.txt",
       "<A HREF=\"/x\" target=\"_blank\">/x</A>"},
  };
  for (const Case& c : cases) {
    RankEntry hit;
    hit.vote = "50";
    hit.link = c.link;
    hit.content = "a<b";
    std::string html = hitItemMarkup(hit, "/opt/t/DeskLore");
    EXPECT_EQ(html.find(kSummaryRows) != std::string::npos, c.summary) << c.link;
    EXPECT_NE(html.find(std::string("<SPAN> [50%] ") + c.shownName + "</SPAN>"), std::string::npos)
        << html;
    EXPECT_NE(html.find(c.directoryLink), std::string::npos) << html;
    EXPECT_EQ(html.find("a<b"), std::string::npos);  // the summary is escaped too
  }
}

TEST(HitItemMarkup, LinksEscapeWhatAFileAddressWouldReadAsEscapeFragmentOrQuery) {
  RankEntry hit;
  hit.vote = "61";
  hit.link = "/home/ann/C# 100%?/a#b?&c.txt";
  const std::string html = hitItemMarkup(hit, "/opt/t/DeskLore");
  EXPECT_NE(html.find("<A HREF=\"/home/ann/C%23 100%25%3F/a%23b%3F&amp;c.txt\" target=\"_blank\">"
                      "a#b?&amp;c.txt</A>"),
            std::string::npos)
      << html;
  EXPECT_NE(html.find("<A HREF=\"/home/ann/C%23 100%25%3F\" target=\"_blank\">/home/ann/C# 100%?</A>"),
            std::string::npos)
      << html;
  EXPECT_NE(html.find("<SPAN> [61%] a#b?&amp;c.txt</SPAN>"), std::string::npos) << html;
}

TEST(DbItemMarkup, NameFolderAndDateEscaped) {
  EXPECT_EQ(dbItemMarkup({"01.02.2026 03:04:05", "R&D_mdx", "/srv/R&D", ""}, "/opt/t/DeskLore"),
            "<IMG SRC=\"/opt/t/DeskLore/folder.gif\" WIDTH=16 HEIGHT=16><SPAN>&nbsp;R&amp;D_mdx</SPAN>"
            "<DIV CLASS=\"INFODIV\" STYLE=\"display:none\"><TABLE><TR><TD WIDTH=\"100\">Directory</TD>"
            "<TD WIDTH=\"100%\">/srv/R&amp;D</TD></TR><TR><TD WIDTH=\"100\">Datum</TD>"
            "<TD WIDTH=\"100%\">01.02.2026 03:04:05</TD></TR></TABLE></DIV>");
}

}  // namespace
}  // namespace tessaly
