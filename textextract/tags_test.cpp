// SPDX-License-Identifier: GPL-3.0-or-later
// Tag normalization, the sentence-ending tag set, entity decoding and the
// case-insensitive comparison.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "textextract/compare.h"
#include "textextract/entities.h"
#include "textextract/tags.h"

namespace tessaly {
namespace {

std::string normalized(const std::string& tag) {
  char buffer[256];
  std::strcpy(buffer, tag.c_str());
  normalizeTag(buffer);
  return buffer;
}

struct TagCase {
  const char* tag;
  const char* expected;
};

TEST(NormalizeTag, EveryRuleAndItsNearMisses) {
  const TagCase cases[] = {
      // Anchors: every tag starting with "<A" counts, whatever follows.
      {"<A HREF=\"x\">", "<a href"}, {"<a>", "<a href"}, {"<ABBR>", "<a href"},
      {"<area shape=x>", "<a href"}, {"<ADDRESS>", "<a href"}, {"</a>", "</a"},
      {"</ABBR>", "</a"},
      // Whole-tag rules include the ">": attributes or a slash defeat them.
      {"<b>", "<b"}, {"</B>", "</b"}, {"<b class=x>", "<"}, {"<BLINK>", "<blink>"},
      {"</blink>", "</blink>"}, {"<BODY>", "<body"}, {"<body bgcolor=white>", "<"},
      {"<br>", "<br"}, {"<BR>", "<br"}, {"<BR/>", "<"}, {"<br />", "<"},
      {"<center>", "<center"}, {"</CENTER>", "</center"}, {"<dd>", "<dd"},
      {"<DD class=x>", "<"}, {"<dl compact>", "<dl"}, {"</DL>", "</dl"},
      {"<dt>", "<dt"}, {"</dt>", "<dt"}, {"<form action=x>", "<form"},
      {"</FORM>", "</form"},
      // "<H" takes headings, HEAD, HTML and HR alike.
      {"<h1>", "<h"}, {"<HEAD>", "<h"}, {"<html lang=de>", "<h"}, {"<hr>", "<h"},
      {"</H2>", "</h"}, {"</html>", "</h"}, {"<i>", "<i"}, {"</I>", "</i"},
      {"<i class=x>", "<"}, {"<IMG SRC=x>", "<img"}, {"<li>", "<li"}, {"</LI>", "</li"},
      {"<LI class=x>", "<"}, {"<ol>", "<ol"}, {"</ol>", "</ol"}, {"<OL start=3>", "<"},
      {"<OPTION value=1>", "<option"}, {"<option>", "<option"},
      // "<P" takes PRE and PARAM.
      {"<p>", "<p"}, {"<P align=center>", "<p"}, {"<pre>", "<p"}, {"<param name=x>", "<p"},
      {"</p>", "</p"}, {"</PRE>", "</p"}, {"<script type=text/javascript>", "<script"},
      {"</SCRIPT>", "</script"}, {"<style>", "<style"}, {"</style>", "</style"},
      {"<table>", "<table"}, {"</TABLE>", "</table"}, {"<table border=1>", "<"},
      {"<td>", "<td"}, {"<TD colspan=2>", "<td"}, {"</td>", "</td"}, {"</td >", "<"},
      {"<th>", "<th"}, {"<THEAD>", "<th"}, {"</th>", "</th"}, {"</thead>", "<"},
      {"<title>", "<title"}, {"</TITLE>", "</title"}, {"<TITLE lang=de>", "<"},
      {"<tr>", "<tr"}, {"<TR class=x>", "<tr"}, {"</tr>", "</tr"}, {"<ul>", "<ul"},
      {"</UL>", "</ul"}, {"<ul type=disc>", "<"},
      // Tags no rule knows, and non-tags.
      {"<div>", "<"}, {"<span class=x>", "<"}, {"<!-- a >", "<"}, {"<>", "<"},
      {"<?xml version=\"1.0\"?>", "<"}, {"</div>", "<"}, {"<blockquote>", "<"},
  };
  for (const TagCase& c : cases) {
    EXPECT_EQ(normalized(c.tag), c.expected) << "tag " << c.tag;
  }
}

TEST(NormalizeTag, SentenceEndingResults) {
  const char* ending[] = {"<p",  "</p",  "<h",  "</h",  "<dl", "</dl", "<dt",
                          "<li", "</li", "<ol", "</ol", "<option", "<td", "</td",
                          "<th", "</th", "<tr", "</tr", "<ul", "</ul"};
  for (const char* tag : ending) {
    EXPECT_TRUE(isSentenceEndingTag(tag)) << tag;
  }
  const char* notEnding[] = {"<",     "<a href", "</a",    "<b",     "<br",    "<body",
                             "<dd",   "<form",   "<i",     "<img",   "<table", "</table",
                             "<title", "<script", "<style", "<center", "<blink>"};
  for (const char* tag : notEnding) {
    EXPECT_FALSE(isSentenceEndingTag(tag)) << tag;
  }
}

TEST(DecodeEntity, TableRowsAndUnknownReferences) {
  struct Case {
    const char* name;
    int expected;
  };
  const Case cases[] = {
      {"nbsp", 32},   {"#32", 32},     {"quot", 34},    {"#34", 34},   {"amp", 38},
      {"#38", 38},    {"lt", 60},      {"#60", 60},     {"gt", 62},    {"#62", 62},
      {"iexcl", 161}, {"#161", 161},   {"deg", 176},    {"Auml", 196}, {"#196", 196},
      {"auml", 228},  {"Ouml", 214},   {"ouml", 246},   {"Uuml", 220}, {"uuml", 252},
      {"szlig", 223}, {"#223", 223},   {"eacute", 233}, {"yuml", 255}, {"#255", 255},
      {"times", 215}, {"divide", 247}, {"ETH", 208},    {"eth", 240},  {"THORN", 222},
      // Not in the table: other decimal values, hexadecimal forms, wrong case, others.
      {"#160", -1},   {"#8364", -1},   {"#x41", -1},    {"#65", -1},   {"AMP", -1},
      {"Nbsp", -1},   {"euro", -1},    {"", -1},        {"#9", -1},    {"amp ", -1},
      {"& ", -1},     {"#032", -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(decodeEntity(c.name), c.expected) << "name " << c.name;
  }
}

TEST(DecodeEntity, EveryLatin1ByteHasItsNumericForm) {
  for (int byte = 161; byte <= 255; ++byte) {
    EXPECT_EQ(decodeEntity(("#" + std::to_string(byte)).c_str()), byte);
  }
}

TEST(CompareIgnoreCase, LowersOnlyAsciiLetters) {
  EXPECT_EQ(compareIgnoreCase("ABC", "abc"), 0);
  EXPECT_EQ(compareIgnoreCase(".Pdf", ".PDF"), 0);
  EXPECT_LT(compareIgnoreCase("abc", "abd"), 0);
  EXPECT_GT(compareIgnoreCase("abd", "ABC"), 0);
  EXPECT_LT(compareIgnoreCase("ab", "abc"), 0);
  EXPECT_GT(compareIgnoreCase("abc", "ab"), 0);
  // Latin-1 letters are not folded ("Ä" 0xC4, "ä" 0xE4) and compare as unsigned bytes.
  EXPECT_NE(compareIgnoreCase("\xc4", "\xe4"), 0);
  EXPECT_GT(compareIgnoreCase("\xe4", "z"), 0);
  // "[" lies between "Z" and "a": lowering decides the order.
  EXPECT_LT(compareIgnoreCase("[", "A"), 0);
}

TEST(CompareIgnoreCase, BoundedComparison) {
  EXPECT_EQ(compareIgnoreCaseN("<Abbr>", "<A", 2), 0);
  EXPECT_EQ(compareIgnoreCaseN("-t\"C:\\x\"", "-T", 2), 0);
  EXPECT_NE(compareIgnoreCaseN("<B", "<BR", 3), 0);
  EXPECT_EQ(compareIgnoreCaseN("ab", "AB", 10), 0);  // matching zero ends early
  EXPECT_EQ(compareIgnoreCaseN("xyz", "abc", 0), 0);
  EXPECT_LT(compareIgnoreCaseN("abc", "abd", 3), 0);
}

}  // namespace
}  // namespace tessaly
