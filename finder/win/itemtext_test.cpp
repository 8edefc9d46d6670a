// SPDX-License-Identifier: GPL-3.0-or-later
// The plain pane's line for an item: the visible text before the item's details.
#include "finder/win/itemtext.h"

#include <gtest/gtest.h>

#include "finder/itemmarkup.h"

namespace tessaly {
namespace {

struct TextCase {
  const char* html;
  const char* shown;
};

TEST(ItemVisibleText, ShowsTheFirstLineOfMarkup) {
  const TextCase cases[] = {
      {"<IMG SRC=\"x/folder.gif\"><SPAN>&nbsp;Docs_Sub_mdx</SPAN><DIV CLASS=\"INFODIV\">"
       "<TABLE><TR><TD>Directory</TD><TD>C:\\Docs</TD></TR></TABLE></DIV>",
       "Docs_Sub_mdx"},
      {"<SPAN> [85%] a &amp; b.txt</SPAN><DIV>details</DIV>", "[85%] a & b.txt"},
      {"&lt;tag&gt; &quot;q&quot; &#228;", "<tag> \"q\" \xE4"},
      {"one<BR>two", "one"},
      {"a  \t b</DIV>c", "a bc"},             // a closing tag is no new line
      {"x &unknown; &#; &#999; &amp", "x &unknown; &#; &#999; &amp"},  // kept as text
      {"a < b", "a < b"},                     // '<' without '>'
      {"", ""},
  };
  for (const TextCase& c : cases) {
    EXPECT_EQ(itemVisibleText(c.html), c.shown) << c.html;
  }
}

TEST(ItemVisibleText, ShowsTheNameOfADbItemAndTheVoteOfAHit) {
  DbRecord db;
  db.name = "Docs_Sub_mdx";
  db.link = "C:\\Docs\\Sub";
  db.date = "01.02.2026 10:11:12";
  const ItemLabels labels{"Ordner", "Datum", "[Zusammenfassung]", "[Datei]", "[Ordner]"};
  EXPECT_EQ(itemVisibleText(dbItemMarkup(db, "C:\\Root\\DeskLore", labels)), "Docs_Sub_mdx");

  RankEntry hit;
  hit.vote = "73";
  hit.link = "C:\\Docs\\R&D <1>.txt";
  hit.content = "A summary that must stay hidden.";
  // The plain list's line names the hit's folder too.
  EXPECT_EQ(itemVisibleText(hitItemMarkup(hit, "C:\\Root\\DeskLore", labels)),
            "[73%] R&D <1>.txt (C:\\Docs)");
}

}  // namespace
}  // namespace tessaly
