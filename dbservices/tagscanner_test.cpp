// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the tag scanner and the CDATA and HTML-result value rules.
#include "dbservices/tagscanner.h"

#include <gtest/gtest.h>

namespace tessaly {
namespace {

// The order of the field tags fixes the positions in a ScannedRecord: 0 is the date, 1 the name, 2
// the link. Reordering them here would shift the expected values of every row below.
const TagSet kTags{"dblist", "db", {"date", "name", "link"}};

TEST(ScanRecords, ReadsFieldsInAnyLetterCaseAndIgnoresTheRest) {
  struct Case {
    const char* label;
    const char* text;
    // One record is expected for each closing record tag, so "</db></db>" gives two empty ones and
    // a record left open gives none. A field without a closed tag pair stays "".
    std::vector<ScannedRecord> expected;
  };
  const Case cases[] = {
      {"plain", "<dblist><db><date>1</date><name>n</name><link>l</link></db></dblist>",
       {{"1", "n", "l"}}},
      {"upper and mixed case tags", "<DBLIST><DB><Date>1</DATE><NAME>n</name></Db></dblist>",
       {{"1", "n", ""}}},
      {"attributes and spaces after <", "<db id=\"3\"><  name x=y>n</name ></db >", {{"", "n", ""}}},
      {"comment, doctype and CDATA open no tag",
       "<!-- <db> --><!DOCTYPE x><db><name><![CDATA[<x>]]></name></db>",
       {{"", "<![CDATA[<x>]]>", ""}}},
      {"unknown tags and text between are ignored",
       "text<foo>bar</foo><db>junk<link>a<b>c</link><content/></db>", {{"", "", "a<b>c"}}},
      {"a tab or line break belongs to the name", "<db><name\t>n</name><link>l</link\n></db>",
       {{"", "", ""}}},
      {"closing tag takes the text from the latest opening field tag",
       "<db><date>d<name>n</date></db>", {{"n", "", ""}}},
      {"record tag empties the fields", "<db><name>a</name></db><db></db>", {{"", "a", ""}, {"", "", ""}}},
      {"closing record tag without opening one", "</db></db>", {{"", "", ""}, {"", "", ""}}},
      {"unterminated tag ends the scan", "<db><name>n</name></db><db><name>x</name", {{"", "n", ""}}},
      {"lone < at the end", "<db></db><", {{"", "", ""}}},
      {"empty text", "", {}},
  };
  for (const Case& c : cases) {
    // The label tells which row failed; EXPECT lets the remaining rows run.
    EXPECT_EQ(scanRecords(c.text, kTags), c.expected) << c.label;
  }
}

// The name is taken once, by the </name> before the loop. The first pass then finds no open field
// tag, and its </db> ends record 0 with the 1000 characters still in place, so a stray close must
// not empty a field either. Later passes give empty records.
TEST(ScanRecords, ACloseTagWithoutItsOpeningTakesNothing) {
  // A damaged file may close one field many times; each close must not copy the text
  // again, or a small file could need gigabytes.
  std::string text = "<db><name>" + std::string(1000, 'x') + "</name>";
  for (int i = 0; i < 1000; ++i) {
    text += "</name></link></db>";
  }
  std::vector<ScannedRecord> records = scanRecords(text, kTags);
  // Must stop the test on a mismatch, since the lines below index up to 999.
  ASSERT_EQ(records.size(), 1000u);
  EXPECT_EQ(records[0][1].size(), 1000u);
  EXPECT_EQ(records[1], (ScannedRecord{"", "", ""}));
  EXPECT_EQ(records[999], (ScannedRecord{"", "", ""}));
}

// The two ends are handled independently: an opening counts only at the very start, and a trailing
// run of ']', '>' and spaces goes even without an opening. Thus "a > ] " becomes "a", while
// "a]]>tail" keeps its inner "]]>" because the value ends in a letter.
TEST(StripCdata, Cases) {
  struct Case {
    const char* value;
    const char* expected;
  };
  const Case cases[] = {
      {"<![CDATA[C:\\Docs]]>", "C:\\Docs"},
      {"<![cdata[lower]]>", "lower"},
      {"  < ! [ CDATA [spaced]]>", "spaced"},
      {"<![CDATA[]]>", ""},
      {"<![CDATA[", "<![CDATA["},            // the last character is never part of the opening
      {"<![CDATA[x", "x"},
      {"<![CDAT", "<![CDAT"},
      {"Docs_Sub_mdx", "Docs_Sub_mdx"},     // no CDATA at all
      {"value]", "value"},                   // a value ending in ']' loses it
      {"a > ] ", "a"},
      {"<![CDATA[a]]>tail", "a]]>tail"},
      {"x<![CDATA[a]]>", "x<![CDATA[a"},
      {"", ""},
      {"]]>", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(stripCdata(c.value), c.expected) << c.value;
  }
}

// The result is the temp folder, the separator, and the link's last name with everything from its
// last '.' replaced by ".html". So "archive.tar.gz" keeps "archive.tar", and ".hidden" leaves
// nothing before ".html".
TEST(DeriveHtmlResult, Cases) {
  struct Case {
    const char* link;
    const char* tempFolder;
    // Passed per row, so both path styles are tested on any platform.
    char separator;
    const char* expected;
  };
  const Case cases[] = {
      {"C:\\Docs\\Report.doc", "C:\\Prog\\tmp", '\\', "C:\\Prog\\tmp\\Report.html"},
      {"/home/ann/Docs/a.pdf", "/opt/tessaly/tmp", '/', "/opt/tessaly/tmp/a.html"},
      {"/home/ann/archive.tar.gz", "/r/tmp", '/', "/r/tmp/archive.tar.html"},
      {"/home/ann/Docs/Sub", "/r/tmp", '/', "/r/tmp/Sub.html"},        // no '.' in the name
      {"/home/ann/Docs/Sub", "/r.d/tmp", '/', "/r.d/tmp/Sub.html"},    // '.' in the temp folder
      {"/home/ann/.hidden", "/r/tmp", '/', "/r/tmp/.html"},
      {"Report.doc", "/r/tmp", '/', "/r/tmp/Report.html"},             // no separator in the link
      {"", "/r/tmp", '/', "/r/tmp/.html"},
      {"C:/mixed\\a.txt", "T", '\\', "T\\a.html"},
  };
  for (const Case& c : cases) {
    // Two rows share the link ending in "Sub"; the expected path in the failure message tells them
    // apart.
    EXPECT_EQ(deriveHtmlResult(c.link, c.tempFolder, c.separator), c.expected) << c.link;
  }
}

}  // namespace
}  // namespace tessaly
