// SPDX-License-Identifier: GPL-3.0-or-later
// Markdown conversion on small documents: blocks, inline markup, front matter, the
// input's encoding, and the refusal of an empty file.
#include "converters/markdown/markdownconvert.h"

#include <gtest/gtest.h>

#include "converters/common/htmlwriter.h"

namespace tessaly {
namespace {

using Paragraphs = std::vector<std::string>;

// The paragraphs as the HTML file would hold them: cleaned, the blank ones left out.
Paragraphs visibleParagraphs(std::string_view markdown) {
  ParagraphList list;
  ConversionOutcome outcome = convertMarkdown(markdown, list);
  // An EXPECT and not an ASSERT, because ASSERT returns without a value and so compiles only in
  // void functions. After a failure the paragraphs are still compared.
  EXPECT_EQ(outcome.status, ConversionStatus::Converted) << outcome.message;
  Paragraphs visible;
  for (const std::string& p : list.paragraphs) {
    std::string cleaned = cleanParagraph(p);
    // A paragraph that cleans to nothing is dropped here, so expected needs no empty entry where,
    // say, an HTML comment filled a whole paragraph.
    if (!cleaned.empty()) visible.push_back(cleaned);
  }
  return visible;
}

// One row of a table test. The markdown member is a C string, so its input ends at the first NUL
// byte; text with NULs needs a string_view with a length. Input is written in UTF-8 and expected
// in Latin-1: "\xC3\xBC" goes in and "\xFC" comes out.
struct Case {
  const char* what;
  const char* markdown;
  Paragraphs expected;
};

// Several rows hold more than one rule. In the numbered-line row, "2024." may not interrupt the
// paragraph above it and is joined to "Im Jahr", while "1." may and starts an item. In the code
// row the last fence is never closed, so its block runs to the end of the text.
const Case kBlockCases[] = {
    {"headings with and without closing hashes, and underlined ones",
     "# Titel #\n\nText\n\nZweiter\n=======\n\nDritter\n---\n## C# ist kein Schluss\n",
     {"Titel", "Text", "Zweiter", "Dritter", "C# ist kein Schluss"}},
    {"soft and hard line breaks join a paragraph's lines with blanks",
     "eins\nzwei  \ndrei\\\nvier\r\nf\xC3\xBCnf\rsechs\n\nneu",
     {"eins zwei drei vier f\xFCnf sechs", "neu"}},
    {"list items, continuation lines, numbered items and task markers",
     "- eins\n- zwei\n  weiter\n\n1. drei\n2) vier\n* [ ] offen\n+ [x] fertig\n",
     {"eins", "zwei weiter", "drei", "vier", "offen", "fertig"}},
    {"a number that ends a line is no list unless it is 1",
     "Im Jahr\n2024. ging es weiter\n1. erster Punkt\n",
     {"Im Jahr 2024. ging es weiter", "erster Punkt"}},
    {"block quotes, nested and with lazy continuation lines",
     "> Ein Zitat\nohne Zeichen\n> > tiefer\n\nDanach\n",
     {"Ein Zitat ohne Zeichen", "tiefer", "Danach"}},
    {"code blocks keep their text, one paragraph per line",
     "```c\nint x = *p; // <b>\n\nreturn;\n```\n\n    code *a*\n    &amp;\n\n~~~\nnicht zu\n",
     {"int x = *p; // <b>", "return;", "code *a*", "&amp;", "nicht zu"}},
    {"table rows with cells joined by blanks; the delimiter row is dropped",
     "| A | B |\n|:--|--:|\n| 1 | *x* \\| y |\nlinks | rechts\nnach\n",
     {"A B", "1 x | y", "links rechts", "nach"}},
    {"front matter gives its title and nothing else",
     "---\ntitle: \"Mein Titel\"\nauthor: Jemand\n---\nText\n",
     {"Mein Titel", "Text"}},
    {"an unclosed front matter is a thematic break and text",
     "---\ntitle: x\n",
     {"title: x"}},
    {"thematic breaks and link definitions give nothing",
     "***\n- - -\n[ref]: https://example.org \"Titel\"\n\nText\n",
     {"Text"}},
};

// Each row packs many constructs into one paragraph, so a marker that pairs wrongly also shows up
// in its neighbours. In "**fett*" the closer has one star and takes one of the opener's two, which
// leaves "*fett". The link row defines [r] after its uses, which works because the labels of the
// whole document are collected before inline text is rendered.
const Case kInlineCases[] = {
    {"emphasis and strong markers go",
     "*a* **b** _c_ __d__ ***e*** ~~f~~ ~g~", {"a b c d e f g"}},
    {"markers that are no markup stay",
     "2 * 3 * 4, snake_case_name, *offen, **fett*, a ~~~b~~~", {"2 * 3 * 4, snake_case_name, *offen, *fett, a ~~~b~~~"}},
    {"stars between digits are emphasis, as CommonMark reads them",
     "2*3*4", {"234"}},
    {"code spans keep their text as it is",
     "`a*b*c` und ``x ` y`` und `a", {"a*b*c und x ` y und `a"}},
    {"links and images give their text, autolinks their address",
     "[Text](http://x.org \"Titel\"), ![Bild *gro\xC3\x9F*](i.png), [ref][r], [r], [r][], "
     "[nicht], <https://x.org/a?b=1>, <ich@example.org>\n\n[r]: http://r.org",
     {"Text, Bild gro\xDF, ref, r, r, [nicht], https://x.org/a?b=1, ich@example.org"}},
    {"HTML tags and comments go; block tags leave a blank",
     "a <b>fett</b> <!-- weg\nnoch weg --> <span class=\"x\">s</span>pan<br/>neu<div>Block</div>", {"a fett span neu Block"}},
    {"entities give their character; unknown ones stay",
     "&amp; &copy; &#228; &#xE4; &euro; &hellip; &unbekannt; &#0; AT&T", {"& \xA9 \xE4 \xE4 EUR ... &unbekannt; AT&T"}},
    {"backslash escapes give the character; a backslash before a letter stays",
     "\\*nicht\\* \\# \\[k\\] \\a", {"*nicht* # [k] \\a"}},
};

TEST(MarkdownConvertTest, ReadsBlocks) {
  for (const Case& c : kBlockCases) {
    // The trace adds the row's description to a failure message, which otherwise would not tell
    // which row of the loop failed.
    SCOPED_TRACE(c.what);
    EXPECT_EQ(visibleParagraphs(c.markdown), c.expected);
  }
}

TEST(MarkdownConvertTest, RemovesInlineMarkup) {
  for (const Case& c : kInlineCases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(visibleParagraphs(c.markdown), c.expected);
  }
}

TEST(MarkdownConvertTest, ReadsUtf8WithOrWithoutMarkAndWindows1252Otherwise) {
  // The literal is split before "e" because a hex escape takes every hex digit that follows:
  // "\x9Fe" would be read as one escape.
  EXPECT_EQ(visibleParagraphs("\xEF\xBB\xBF# Gr\xC3\xBC\xC3\x9F" "e \xE2\x80\x9Ez\xE2\x80\x9C"),
            Paragraphs{"Gr\xFC\xDF" "e \"z\""});
  // The byte 0xFC cannot start a UTF-8 sequence, so the whole input is read as Windows-1252, where
  // 0x84 and 0x93 are quotes and 0x80 is the euro sign.
  EXPECT_EQ(visibleParagraphs("Gr\xFC\xDF" "e \x84z\x93 \x80"), Paragraphs{"Gr\xFC\xDF" "e \"z\" EUR"});
  // The length is given because the UTF-16 bytes contain NULs: two bytes of mark and five units of
  // two bytes make 12.
  EXPECT_EQ(visibleParagraphs(std::string_view("\xFF\xFE*\0a\0*\0 \0\xE4\0", 12)), Paragraphs{"a \xE4"});
}

TEST(MarkdownConvertTest, EmptyFileIsUnreadableAndMarkupAloneGivesNoText) {
  ParagraphList list;
  ConversionOutcome outcome = convertMarkdown("", list);
  EXPECT_EQ(outcome.status, ConversionStatus::Unreadable);
  EXPECT_NE(outcome.message.find("empty"), std::string::npos);
  // The helper also expects the status Converted, so this covers both halves: success is reported
  // and no visible text is left.
  EXPECT_TRUE(visibleParagraphs("---\n***\n\n<!-- nur ein Kommentar -->\n\n[a]: b\n").empty());
}

}  // namespace
}  // namespace tessaly
