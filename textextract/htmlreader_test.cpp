// SPDX-License-Identifier: GPL-3.0-or-later
// The HTML reader: markup stripping, references, white space, breaks, the anchor and
// line-break rules of the three variants, title capture, skipped elements and limits.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "textextract/readers.h"
#include "textextract/testsupport/extractsupport.h"

namespace tessaly {
namespace {

using testing::ScratchFolder;
using testing::sentenceTexts;
using Sentences = std::vector<std::string>;

class HtmlReaderTest : public ::testing::Test {
 protected:
  Sentences read(const std::string& html, HtmlVariant variant = HtmlVariant::SourceHtml) {
    doc_ = std::make_unique<DocumentRecord>(folder_.write("page.htm", html));
    EXPECT_EQ(readHtmlSentences(*doc_, doc_->path, variant), 1);
    EXPECT_EQ(doc_->sentenceCount, static_cast<int>(sentenceTexts(*doc_).size()));
    return sentenceTexts(*doc_);
  }

  ScratchFolder folder_;
  std::unique_ptr<DocumentRecord> doc_;
};

struct HtmlCase {
  const char* name;
  std::string html;
  Sentences expected;
};

TEST_F(HtmlReaderTest, SourceHtmlCases) {
  const HtmlCase cases[] = {
      {"full stop before a tag", "Hello world.</p><p>Next", {"Hello world.", "Next"}},
      {"initial rejected", "Das ist z.B. der Fall.", {"Das ist z.B. der Fall."}},
      {"digit after full stop", "Es sind 3.5 Liter.", {"Es sind 3.5 Liter."}},
      {"lower-case after full stop", "Siehe www.example.org hier.",
       {"Siehe www.example.org hier."}},
      {"comma and dots continue", "Also., weiter... Ende.", {"Also., weiter...", "Ende."}},
      {"capital after full stop", "Eins.Zwei.", {"Eins.", "Zwei."}},
      {"exclamation", "Wow! Great.", {"Wow!", "Great."}},
      {"brackets", "Text [Anm] mehr", {"Text [", "Anm]", "mehr"}},
      {"question mark never ends", "Warum? Darum.", {"Warum? Darum."}},
      {"abbreviations and number", "Vgl. Abb. 3. Dann folgt mehr.",
       {"Vgl. Abb. 3. Dann folgt mehr."}},
      {"amp decoded", "a&amp;b", {"a&b"}},
      {"unknown reference dropped", "a &foo; b", {"a b"}},
      {"lone ampersand with space", "Tom & Jerry", {"Tom Jerry"}},
      {"decoded byte keeps the run", "a &amp; b", {"a &b"}},
      {"tab reference ends sentence", "eins&#9;zwei", {"eins", "zwei"}},
      {"160 dropped", "a&#160;b", {"ab"}},
      {"32 and nbsp are spaces", "a&#32;b&nbsp;c", {"a b c"}},
      {"nbsp does not fold with blanks", "a&nbsp; b", {"a  b"}},
      {"hex and euro dropped", "a&#x41;&#8364;&euro;b", {"ab"}},
      {"Latin-1 names", "Gr&uuml;&szlig;e aus K&ouml;ln", {"Gr\xfc\xdf" "e aus K\xf6ln"}},
      {"unlisted decimal value dropped", "Ende&#46;Weiter", {"EndeWeiter"}},
      {"decoded byte keeps the anchor state", "<a>xy</a>&amp;<a>zw</a>", {"xy&", "zw"}},
      {"reference at end of file", "Text &amp", {"Text &"}},
      {"dropped tag inserts nothing", "foo<b>bar</b> baz", {"foobar baz"}},
      {"white space folded", "a \t\r\n\f\v b", {"a b"}},
      {"Latin-1 bytes are not white space", "a\xa0\x85z", {"a\xa0\x85z"}},
      {"tags do not end a run", "a <b> <i> b", {"a b"}},
      {"comment ends at first >", "x<!-- a > b -->y", {"x b -->y"}},
      {"lone < starts a tag", "x < y and z > w", {"x w"}},
      {"headings and lists", "<h1>Titel</h1><ul><li>Eins<li>Zwei</ul>",
       {"Titel", "Eins", "Zwei"}},
      {"table cells", "<table><tr><td>A1 x<td>B2 y</tr></table>", {"A1 x", "B2 y"}},
      {"dt closing is an opening", "<dl><dt>Begriff</dt>Text</dl>", {"Begriff", "Text"}},
      {"whole-tag rule with attributes is ignored", "<li class=x>eins<li class=y>zwei",
       {"einszwei"}},
      {"two line breaks end a sentence", "<br>text one<br>text two", {"text one", "text two"}},
      {"xhtml breaks do nothing", "one<br/>two<br/>three", {"onetwothree"}},
      {"other tag between breaks", "<br>eins<b><br>zwei", {"einszwei"}},
      {"script skipped", "vor<script>if (a<b) x='</p>';</script>nach", {"vornach"}},
      {"style skipped", "vor<STYLE type=x>p { }</STYLE>nach", {"vornach"}},
      {"unclosed script runs to the end", "vor<script>alles weg. Ja.", {"vor"}},
      {"short letters dropped", "<p>- 2 -</p><p>(3)</p><p>ok ja</p>", {"ok ja"}},
      {"last number text lost", "Hallo Welt. Seite 3.", {"Hallo Welt."}},
      {"CR LF folded", "eins\r\nzwei\rdrei", {"eins zwei drei"}},
      {"zero byte ends the stored sentence", std::string("ab\0cd efg.", 10), {"ab"}},
  };
  for (const HtmlCase& c : cases) {
    EXPECT_EQ(read(c.html), c.expected) << c.name;
  }
}

TEST_F(HtmlReaderTest, AnchorsAndBreaksByVariant) {
  struct VariantCase {
    std::string html;
    Sentences sourceHtml;
    Sentences convertedDocument;
    Sentences convertedPdf;
  };
  const VariantCase cases[] = {
      {"<a href=1>One</a> <a href=2>Two</a>", {"One ", "Two"}, {"One ", "Two"},
       {"One Two"}},
      {"<a href=1>One</a>text<a href=2>Two</a>", {"OnetextTwo"}, {"OnetextTwo"},
       {"OnetextTwo"}},
      {"<A>aa</A><A>bb</A><A>cc</A>", {"aa", "bb", "cc"}, {"aa", "bb", "cc"}, {"aabbcc"}},
      {"<br>text<br>more", {"text", "more"}, {"textmore"}, {"textmore"}},
      {"<p>Absatz eins<p>Absatz zwei", {"Absatz eins", "Absatz zwei"},
       {"Absatz eins", "Absatz zwei"}, {"Absatz eins", "Absatz zwei"}},
  };
  for (const VariantCase& c : cases) {
    EXPECT_EQ(read(c.html, HtmlVariant::SourceHtml), c.sourceHtml) << c.html;
    EXPECT_EQ(read(c.html, HtmlVariant::ConvertedDocument), c.convertedDocument) << c.html;
    EXPECT_EQ(read(c.html, HtmlVariant::ConvertedPdf), c.convertedPdf) << c.html;
  }
}

TEST_F(HtmlReaderTest, TitleIsCapturedUnchanged) {
  EXPECT_EQ(read("<html><head><title>My &amp; title</title></head><body>Text hier."),
            Sentences{"Text hier."});
  ASSERT_TRUE(doc_->title.has_value());
  EXPECT_EQ(*doc_->title, "My &amp; title");

  // No folding, tags inside dropped, pending text before the title discarded.
  EXPECT_EQ(read("Vorher weg<TITLE>Zeile  eins\r\n<b>zwei</b></TITLE>Danach"),
            Sentences{"Danach"});
  EXPECT_EQ(*doc_->title, "Zeile  eins\nzwei");

  // A title with attributes is not recognised; an unclosed title runs to the end.
  EXPECT_EQ(read("<title lang=de>Kein Titel</title>"), Sentences{"Kein Titel"});
  EXPECT_FALSE(doc_->title.has_value());
  EXPECT_EQ(read("<title>Offen bis zum Ende. Ja."), Sentences{});
  EXPECT_EQ(*doc_->title, "Offen bis zum Ende. Ja.");

  // The last title wins.
  read("<title>Erster</title><title>Zweiter</title>");
  EXPECT_EQ(*doc_->title, "Zweiter");
}

TEST_F(HtmlReaderTest, TitleIsBounded) {
  std::string longTitle(150000, 't');
  EXPECT_EQ(read("<title>" + longTitle + "</title>Danach kommt Text."),
            Sentences{"Danach kommt Text."});
  EXPECT_EQ(doc_->title->size(), 99998u);
}

TEST_F(HtmlReaderTest, PendingTextIsBounded) {
  // 150,000 letters without a break: reading stops after 99,999 bytes; the final break
  // stores them as one sentence and the rest of the file is not read.
  std::string html(150000, 'x');
  html += ". Rest.";
  Sentences sentences = read(html);
  ASSERT_EQ(sentences.size(), 1u);
  EXPECT_EQ(sentences[0], std::string(99999, 'x'));
}

TEST_F(HtmlReaderTest, AttemptedBreaksAreBounded) {
  // Every paragraph tag counts, with or without text: 4001 attempts stop the reader.
  std::string html;
  for (int i = 0; i < 3000; ++i) {
    html += "<p>";
  }
  for (int i = 0; i < 1500; ++i) {
    html += "Satz " + std::to_string(i) + " hier<p>";
  }
  Sentences sentences = read(html);
  // 3000 empty attempts, then sentences 0..999 (the 4001st attempt stores sentence 1000
  // and stops reading; the final break finds nothing pending).
  ASSERT_EQ(sentences.size(), 1001u);
  EXPECT_EQ(sentences.front(), "Satz 0 hier");
  EXPECT_EQ(sentences.back(), "Satz 1000 hier");
}

// A page cut by the limits says so; closing tags after the last sentence are no text.
TEST_F(HtmlReaderTest, ReadInPartOnlyWhenTextIsLeftUnread) {
  std::string stopped;  // 4001 attempted breaks: the reader stops after the last one
  for (int i = 0; i < 4001; ++i) stopped += "<p>";
  const struct {
    const char* name;
    std::string html;
    bool readInPart;
  } cases[] = {
      {"short page", "<html><body><p>Ein Satz.</p></body></html>", false},
      {"limit reached, only markup after", stopped + "</p>\n</body>\n</html>\n", false},
      {"limit reached, a word after", stopped + "</p><p>Mehr Text</p>", true},
      {"one sentence past the byte limit", std::string(150000, 'x') + ". Rest.", true},
  };
  for (const auto& c : cases) {
    read(c.html);
    EXPECT_EQ(doc_->readInPart, c.readInPart) << c.name;
  }
}

TEST_F(HtmlReaderTest, HugeTagsAndReferencesStayBounded) {
  std::string html = "Vor <a" + std::string(300000, 'x') + "> Mitte &" +
                     std::string(300000, 'y') + "; nach dem Ende.";
  EXPECT_EQ(read(html), Sentences{"Vor Mitte nach dem Ende."});
}

TEST(HtmlReader, UnreadablePathsReturnZero) {
  ScratchFolder folder;
  DocumentRecord doc;
  EXPECT_EQ(readHtmlSentences(doc, "", HtmlVariant::SourceHtml), 0);
  EXPECT_EQ(readHtmlSentences(doc, folder.file("missing.htm"), HtmlVariant::SourceHtml), 0);
  EXPECT_EQ(readHtmlSentences(doc, folder.path().string(), HtmlVariant::SourceHtml), 0);
  EXPECT_EQ(doc.firstSentence, nullptr);
  EXPECT_EQ(doc.sentenceCount, 0);
  EXPECT_FALSE(doc.title.has_value());

  std::string empty = folder.write("empty.htm", "");
  EXPECT_EQ(readHtmlSentences(doc, empty, HtmlVariant::ConvertedPdf), 1);
  EXPECT_EQ(doc.sentenceCount, 0);
}

}  // namespace
}  // namespace tessaly
