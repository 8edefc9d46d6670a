// SPDX-License-Identifier: GPL-3.0-or-later
// The tag normalization table and the set of sentence-ending tags.
#include "textextract/tags.h"

#include <cstring>

#include "textextract/compare.h"

namespace tessaly {

namespace {

enum class Match { Prefix, Whole };

struct TagRule {
  Match match;
  const char* pattern;
  const char* result;
};

// Order matters: the first matching rule wins. Whole-tag rules include the ">", so a tag
// with attributes or a slash («<BR/>», «<LI class=x>») does not match them, while prefix
// rules catch every tag that starts alike («<A» also takes ABBR, AREA and ADDRESS, «<H»
// takes HEAD, HTML and HR, «<P» takes PRE and PARAM).
constexpr TagRule kTagRules[] = {
    {Match::Prefix, "<A", "<a href"},
    {Match::Prefix, "</A", "</a"},
    {Match::Whole, "<B>", "<b"},
    {Match::Whole, "</B>", "</b"},
    {Match::Whole, "<BLINK>", "<blink>"},
    {Match::Whole, "</BLINK>", "</blink>"},
    {Match::Whole, "<BODY>", "<body"},
    {Match::Whole, "<BR>", "<br"},
    {Match::Whole, "<CENTER>", "<center"},
    {Match::Whole, "</CENTER>", "</center"},
    {Match::Whole, "<DD>", "<dd"},
    {Match::Prefix, "<DL", "<dl"},
    {Match::Prefix, "</DL", "</dl"},
    {Match::Prefix, "<DT", "<dt"},
    {Match::Prefix, "</DT", "<dt"},
    {Match::Prefix, "<FORM", "<form"},
    {Match::Prefix, "</FORM", "</form"},
    {Match::Prefix, "<H", "<h"},
    {Match::Prefix, "</H", "</h"},
    {Match::Whole, "<I>", "<i"},
    {Match::Whole, "</I>", "</i"},
    {Match::Prefix, "<IMG", "<img"},
    {Match::Whole, "<LI>", "<li"},
    {Match::Whole, "</LI>", "</li"},
    {Match::Whole, "<OL>", "<ol"},
    {Match::Whole, "</OL>", "</ol"},
    {Match::Prefix, "<Option", "<option"},
    {Match::Prefix, "<P", "<p"},
    {Match::Prefix, "</P", "</p"},
    {Match::Prefix, "<SCRIPT", "<script"},
    {Match::Prefix, "</SCRIPT", "</script"},
    {Match::Prefix, "<STYLE", "<style"},
    {Match::Prefix, "</STYLE", "</style"},
    {Match::Whole, "<TABLE>", "<table"},
    {Match::Whole, "</TABLE>", "</table"},
    {Match::Prefix, "<TD", "<td"},
    {Match::Whole, "</TD>", "</td"},
    {Match::Prefix, "<TH", "<th"},
    {Match::Whole, "</TH>", "</th"},
    {Match::Whole, "<TITLE>", "<title"},
    {Match::Whole, "</TITLE>", "</title"},
    {Match::Prefix, "<TR", "<tr"},
    {Match::Whole, "</TR>", "</tr"},
    {Match::Whole, "<UL>", "<ul"},
    {Match::Whole, "</UL>", "</ul"},
};
static_assert(sizeof(kTagRules) / sizeof(kTagRules[0]) == 45);

constexpr const char* kSentenceEndingTags[] = {
    "<p",  "</p",  "<h",      "</h",  "<dl",  "</dl", "<dt", "<li", "</li", "<ol",
    "</ol", "<option", "<td", "</td", "<th",  "</th", "<tr", "</tr", "<ul", "</ul",
};

bool matches(const TagRule& rule, const char* tag) {
  if (rule.match == Match::Whole) {
    return compareIgnoreCase(tag, rule.pattern) == 0;
  }
  return compareIgnoreCaseN(tag, rule.pattern, std::strlen(rule.pattern)) == 0;
}

}  // namespace

void normalizeTag(char* tag) {
  for (const TagRule& rule : kTagRules) {
    if (matches(rule, tag)) {
      std::strcpy(tag, rule.result);
      return;
    }
  }
  std::strcpy(tag, "<");
}

bool isSentenceEndingTag(const char* normalizedTag) {
  for (const char* ending : kSentenceEndingTags) {
    if (std::strcmp(normalizedTag, ending) == 0) {
      return true;
    }
  }
  return false;
}

}  // namespace tessaly
