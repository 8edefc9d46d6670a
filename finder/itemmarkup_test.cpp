// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the list item markup: the hit and DB item templates and HTML escaping.
#include "finder/itemmarkup.h"

#include <gtest/gtest.h>

namespace tessaly {
namespace {

// The labels as the German window gives them.
const ItemLabels kLabels{"Ordner", "Datum", "[Zusammenfassung]", "[Datei]", "[Ordner]"};

// Only the heading row of the summary; finding it stands for the summary rows as a whole. Its text
// is kLabels.summary, so the two must change together.
const std::string kSummaryRows =
    "<TR><TD WIDTH=\"100\"><FONT color=\"#006000\">[Zusammenfassung]</FONT></TD></TR>";

TEST(HitItemMarkup, ReportDocWithVote87) {
  RankEntry hit;
  hit.vote = "87";
  hit.link = "C:\\Docs\\Report.doc";
  hit.content = "Umsatz stieg um 5 %.";
  // The whole markup is compared, so a change to the template shows here. The link splits at its
  // last '\' into Report.doc and C:\Docs. The icon's name is joined with '/' even to a Windows
  // path, and the '%' in the summary stays, since percent escapes belong to the HREFs only.
  EXPECT_EQ(hitItemMarkup(hit, "C:\\Prog\\DeskLore", kLabels),
            "<IMG SRC=\"C:\\Prog\\DeskLore/file.gif\" WIDTH=16 HEIGHT=16>"
            "<SPAN> [87%] Report.doc <SPAN CLASS=\"HITFOLDER\">(C:\\Docs)</SPAN></SPAN>"
            "<DIV CLASS=\"INFODIV\" STYLE=\"display:none\"><TABLE>"
            "<TR><TD WIDTH=\"100\"><FONT color=\"#006000\">[Zusammenfassung]</FONT></TD></TR>"
            "<TR><TD WIDTH=\"100%\">Umsatz stieg um 5 %.</TD></TR>"
            "<TR><TD WIDTH=\"100\"><FONT color=\"#006000\">[Datei]</FONT></TD></TR>"
            "<TR><TD WIDTH=\"100%\"><A HREF=\"C:\\Docs\\Report.doc\" target=\"_blank\">Report.doc</A></TD></TR>"
            "<TR><TD WIDTH=\"100\"><FONT color=\"#006000\">[Ordner]</FONT></TD></TR>"
            "<TR><TD WIDTH=\"100%\"><A HREF=\"C:\\Docs\" target=\"_blank\">C:\\Docs</A></TD></TR>"
            "</TABLE></DIV>");
}

TEST(HitItemMarkup, SummaryRowsDirectoryAndEscaping) {
  struct Case {
    const char* link;
    bool summary;
    const char* shownLine;  // the visible line: vote, name and, when there is one, folder
    // The whole link of the folder row. It is expected even where the visible folder is left out:
    // notes.txt gives an empty HREF and an empty text.
    const char* directoryLink;
  };
  // The endings cover both sides of the summary choice and mixed case (.HTML, .DOCX); README has
  // none. A file in a drive's root gives the folder C: without a backslash, as the separator
  // belongs to neither part.
  const Case cases[] = {
      {"C:\\a.pdf", true, "a.pdf <SPAN CLASS=\"HITFOLDER\">(C:)</SPAN>",
       "<A HREF=\"C:\" target=\"_blank\">C:</A>"},
      {"D:\\src\\main.cpp", false, "main.cpp <SPAN CLASS=\"HITFOLDER\">(D:\\src)</SPAN>",
       "<A HREF=\"D:\\src\" target=\"_blank\">D:\\src</A>"},
      {"/home/ann/Page.HTML", true, "Page.HTML <SPAN CLASS=\"HITFOLDER\">(/home/ann)</SPAN>",
       "<A HREF=\"/home/ann\" target=\"_blank\">/home/ann</A>"},
      {"/home/ann/README", false, "README <SPAN CLASS=\"HITFOLDER\">(/home/ann)</SPAN>",
       "<A HREF=\"/home/ann\" target=\"_blank\">/home/ann</A>"},
      {"notes.txt", true, "notes.txt", "<A HREF=\"\" target=\"_blank\"></A>"},
      {"C:\\Brief.DOCX", true, "Brief.DOCX <SPAN CLASS=\"HITFOLDER\">(C:)</SPAN>",
       "<A HREF=\"C:\" target=\"_blank\">C:</A>"},
      {"C:\\Budget.xls", false, "Budget.xls <SPAN CLASS=\"HITFOLDER\">(C:)</SPAN>",
       "<A HREF=\"C:\" target=\"_blank\">C:</A>"},
      {"C:\\data.xml", false, "data.xml <SPAN CLASS=\"HITFOLDER\">(C:)</SPAN>",
       "<A HREF=\"C:\" target=\"_blank\">C:</A>"},
      {"/x&y/\"a&b\"<c>.txt", true,
       "&quot;a&amp;b&quot;&lt;c&gt;.txt <SPAN CLASS=\"HITFOLDER\">(/x&amp;y)</SPAN>",
       "<A HREF=\"/x&amp;y\" target=\"_blank\">/x&amp;y</A>"},
  };
  for (const Case& c : cases) {
    RankEntry hit;
    hit.vote = "50";
    hit.link = c.link;
    // The same content serves both kinds of case: with a summary it has to come out escaped,
    // without one it must not come out at all, so one check at the loop's end fits both.
    hit.content = "a<b";
    std::string html = hitItemMarkup(hit, "/opt/t/DeskLore", kLabels);
    EXPECT_EQ(html.find(kSummaryRows) != std::string::npos, c.summary) << c.link;
    // The match runs on to the start of the hidden block, so an empty folder span after notes.txt
    // would fail.
    EXPECT_NE(html.find(std::string("<SPAN> [50%] ") + c.shownLine + "</SPAN><DIV"), std::string::npos)
        << html;
    EXPECT_NE(html.find(c.directoryLink), std::string::npos) << html;
    EXPECT_EQ(html.find("a<b"), std::string::npos);  // the summary is escaped too
  }
}

TEST(HitItemMarkup, TheSummaryShowsAsStoredWithOnlyMarkupEscaped) {
  RankEntry hit;
  hit.vote = "88";
  hit.link = "/docs/sperl.txt";
  // Apostrophe, comma and accent stay; what HTML would read as markup is escaped.
  hit.content = "Gutenberg's press, \"R&D\" <1> at the Caf\xe9 Sperl";
  // The accented letter is a single byte of the 8-bit encoding and must come out as that same
  // byte, not as a character reference.
  const std::string html = hitItemMarkup(hit, "/opt/t/DeskLore", kLabels);
  EXPECT_NE(html.find("<TD WIDTH=\"100%\">Gutenberg's press, &quot;R&amp;D&quot; &lt;1&gt; at "
                      "the Caf\xe9 Sperl</TD>"),
            std::string::npos)
      << html;
}

TEST(HitItemMarkup, LinksEscapeWhatAFileAddressWouldReadAsEscapeFragmentOrQuery) {
  RankEntry hit;
  hit.vote = "61";
  // Folder and name both hold the special characters. A '%' must be escaped exactly once: 100%?
  // becomes 100%25%3F, while replacing '%' after the others would turn %3F into %253F.
  hit.link = "/home/ann/C# 100%?/a#b?&c.txt";
  const std::string html = hitItemMarkup(hit, "/opt/t/DeskLore", kLabels);
  EXPECT_NE(html.find("<A HREF=\"/home/ann/C%23 100%25%3F/a%23b%3F&amp;c.txt\" target=\"_blank\">"
                      "a#b?&amp;c.txt</A>"),
            std::string::npos)
      << html;
  EXPECT_NE(html.find("<A HREF=\"/home/ann/C%23 100%25%3F\" target=\"_blank\">/home/ann/C# 100%?</A>"),
            std::string::npos)
      << html;
  EXPECT_NE(html.find("<SPAN> [61%] a#b?&amp;c.txt <SPAN CLASS=\"HITFOLDER\">(/home/ann/C# 100%?)"
                      "</SPAN></SPAN>"),
            std::string::npos)
      << html;
}

TEST(DbItemMarkup, NameFolderAndDateEscaped) {
  // The record's values stand in the order date, name, folder, while the item shows the name first
  // and unfolds the folder before the date. The folder is plain text here, not a link as in a hit.
  EXPECT_EQ(dbItemMarkup({"01.02.2026 03:04:05", "R&D_mdx", "/srv/R&D", ""}, "/opt/t/DeskLore",
                         kLabels),
            "<IMG SRC=\"/opt/t/DeskLore/folder.gif\" WIDTH=16 HEIGHT=16><SPAN>&nbsp;R&amp;D_mdx</SPAN>"
            "<DIV CLASS=\"INFODIV\" STYLE=\"display:none\"><TABLE><TR><TD WIDTH=\"100\">Ordner</TD>"
            "<TD WIDTH=\"100%\">/srv/R&amp;D</TD></TR><TR><TD WIDTH=\"100\">Datum</TD>"
            "<TD WIDTH=\"100%\">01.02.2026 03:04:05</TD></TR></TABLE></DIV>");
}

// The labels are the window's, in its language; they are escaped like the values.
TEST(ItemMarkup, RowLabelsAreTheGivenOnesEscaped) {
  // Each label differs from its German counterpart, so a text fixed in the template would be
  // noticed.
  const ItemLabels english{"Directory", "Date", "[Summary]", "[File]", "[Directory]"};
  const std::string db = dbItemMarkup({"d", "n", "/f", ""}, "/p", english);
  EXPECT_NE(db.find(">Directory</TD>"), std::string::npos) << db;
  EXPECT_NE(db.find(">Date</TD>"), std::string::npos) << db;
  EXPECT_EQ(db.find("Datum"), std::string::npos) << db;

  RankEntry hit;
  hit.vote = "70";
  // The .txt ending matters: with a type that gets no summary, the summary label looked for below
  // would be missing, also in the last check, which reuses this hit.
  hit.link = "/f/a.txt";
  const std::string html = hitItemMarkup(hit, "/p", english);
  for (const char* label : {">[Summary]<", ">[File]<", ">[Directory]<"}) {
    EXPECT_NE(html.find(label), std::string::npos) << label;
  }
  EXPECT_EQ(html.find("[Datei]"), std::string::npos) << html;

  // The first three labels together bring in the four characters that escapeHtml replaces.
  const ItemLabels marked{"<O>", "D&D", "\"S\"", "F", "O"};
  const std::string escaped = dbItemMarkup({"d", "n", "/f", ""}, "/p", marked);
  EXPECT_NE(escaped.find(">&lt;O&gt;</TD>"), std::string::npos) << escaped;
  EXPECT_NE(escaped.find(">D&amp;D</TD>"), std::string::npos) << escaped;
  EXPECT_NE(hitItemMarkup(hit, "/p", marked).find(">&quot;S&quot;</FONT>"), std::string::npos);
}

}  // namespace
}  // namespace tessaly
