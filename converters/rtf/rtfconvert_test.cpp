// SPDX-License-Identifier: GPL-3.0-or-later
// RTF reading on small hand-written documents: skipped groups, code pages, Unicode with
// fallbacks, fields, paragraphs and cells, and the refusals.
#include "converters/rtf/rtfconvert.h"

#include <gtest/gtest.h>

#include "converters/common/htmlwriter.h"

namespace tessaly {
namespace {

using Paragraphs = std::vector<std::string>;

// The paragraphs as the HTML file would hold them: cleaned, the blank ones left out.
Paragraphs visibleParagraphs(std::string_view rtf, ConversionOutcome* outcome = nullptr) {
  ParagraphList list;
  ConversionOutcome result = convertRtf(rtf, list);
  if (outcome) *outcome = result;
  // EXPECT rather than ASSERT, because ASSERT_* needs a function that returns void. A refused
  // document is recorded as a failure here, and whatever paragraphs reached the list are still
  // returned for the caller's comparison.
  EXPECT_EQ(result.status, ConversionStatus::Converted) << result.message;
  Paragraphs visible;
  for (const std::string& p : list.paragraphs) {
    // Expected texts are therefore compared in the cleaned form, not as convertRtf delivers them.
    // An empty paragraph between two \par words is dropped here, so these tests cannot tell it
    // from no paragraph at all.
    std::string cleaned = cleanParagraph(p);
    if (!cleaned.empty()) visible.push_back(cleaned);
  }
  return visible;
}

// The text is a C string that becomes a string_view up to its first zero byte, so a case cannot
// contain a zero byte.
struct TextCase {
  const char* what;
  const char* rtf;
  // Latin-1 bytes, so \xE4 is one byte and not a UTF-8 sequence. A hex escape takes in every hex
  // digit after it, which is why "\xB7" "d" and "Gru\xDF" "e" are split.
  Paragraphs expected;
};

const TextCase kTextCases[] = {
    {"tables of fonts, colours, styles, properties and pictures hold no text",
     R"({\rtf1\ansi\deff0{\fonttbl{\f0\fswiss Helvetica;}}{\colortbl;\red255\green0\blue0;})"
     R"({\stylesheet{\s0 Normal;}}{\info{\title Titel}{\author Jemand}})"
     R"({\*\generator Writer;}{\*\rsidtbl \rsid1}{\*\themedata 0a0b}{\listtable{\list{\leveltext \'01;}}})"
     R"({\pict\pngblip 89504e47}Nur {\*\unbekannt verborgen}dies.\par})",
     {"Nur dies."}},
    {"paragraph, section, page, cell and row ends; tabs and line breaks are blanks",
     R"({\rtf1 Eins\par Zwei\sect Drei\page Vier\line f\'fcnf\tab sechs\par)"
     R"(\trowd\cellx1000\cellx2000 A1\cell B1\cell\row C1\nestcell{\nestrow}})",
     {"Eins", "Zwei", "Drei", "Vier f\xFCnf sechs", "A1", "B1", "C1"}},
    {"control words end at a blank or a non-letter; line ends in the file are no text",
     "{\\rtf1 \\b fett\\b0 , kur\r\nsiv\\i0\\'e4.\\\n neu}",
     {"fett, kursiv\xE4.", "neu"}},
    {"escaped braces and backslash, non-breaking space, optional and non-breaking hyphens",
     R"({\rtf1 a\{b\}c\\d e\~f Silben\-trennung Bindestrich\_Wort})",
     {"a{b}c\\d e f Silbentrennung Bindestrich-Wort"}},
    {"typographic characters by name",
     R"({\rtf1 \ldblquote Zitat\rdblquote  \lquote x\rquote  a\emdash b\endash c\bullet d})",
     {"\"Zitat\" 'x' a-b-c\xB7" "d"}},
    {"unicode with its fallback skipped, also a hex byte and as negative numbers",
     R"({\rtf1 \u8364? 5\u8222"Gru\u223\'dfe\u8220" \u-1279?nden})",
     {"EUR 5\"Gru\xDF" "e\" finden"}},
    {"the fallback length follows \\uc and ends with its group",
     R"({\rtf1 {\uc2 \u228\'84\'84x}\u246?y{\uc0 \u252 z}})",
     {"\xE4x\xF6y\xFCz"}},
    {"a character outside the basic plane from two surrogates",
     R"({\rtf1 a\u-10187?\u-9164?b})",
     {"a b"}},
    {"hex bytes in the document's code page",
     R"({\rtf1\ansi\ansicpg1250 Za\'bf\'f3\'b3\'e6 g\'eal\'b9 ja\'9f\'f1})",
     {"Zaz\xF3lc gela jazn"}},
    {"hex bytes in Mac Roman",
     "{\\rtf1\\mac \\'8aU\\'9a\\par}{\\rtf1\\pc \\'84\\'94\\par}",
     {"\xE4U\xF6"}},
    {"a font's character set decides over the document's code page",
     R"({\rtf1\ansi\deff0{\fonttbl{\f0\fcharset0 Arial;}{\f1\fcharset238 Arial CE;}{\f2\fcharset2 Symbol;}})"
     R"(\'e4 {\f1 \'b9\'e6} {\f2 \'b7}\f0\'e4})",
     {"\xE4 ac \xE4"}},
    {"field codes are skipped, their results kept, page numbers left out",
     R"({\rtf1 Siehe {\field{\*\fldinst HYPERLINK "https://x.org"}{\fldrslt {\ul Handbuch}}} hier.\par)"
     R"( Seite {\field{\*\fldinst { PAGE }}{\fldrslt 3}} von {\field{\*\fldinst NUMPAGES}{\fldrslt 9}}.})",
     {"Siehe Handbuch hier.", "Seite von ."}},
    {"hidden text is left out until \\v0 or the end of its group",
     R"({\rtf1 sicht{\v unsichtbar}bar \v weg\v0 da \v weg\plain  auch})",
     {"sichtbar da auch"}},
    {"binary data is skipped whole, braces in it are no groups",
     "{\\rtf1 vor{\\pict\\bin6 }}{{\\x}nach}",
     {"vornach"}},
    {"footnotes, comments, headers and footers follow the body",
     R"({\rtf1{\header Kopf\par}Text{\super\chftn}{\footnote \pard{\super\chftn} Die Note.} weiter)"
     R"({\*\atnid X}{\annotation Ein Kommentar}.\par})",
     {"Text weiter.", "Kopf", "Die Note.", "Ein Kommentar"}},
    {"a header that every section repeats counts once",
     R"({\rtf1{\header Kopf\par}Eins\sect{\header Kopf\par}Zwei\sect{\header Anders\par}{\footnote Note}{\footnote Note}})",
     {"Eins", "Zwei", "Kopf", "Anders", "Note", "Note"}},
    {"list numbers and bookmarks are generated or hidden",
     R"({\rtf1{\listtext 1.\tab}Punkt{\*\bkmkstart marke}{\pntext 2.}\par})",
     {"Punkt"}},
    {"text after the document's closing brace is no part of it",
     "{\\rtf1 Ende}Nachsatz{\\rtf1 mehr}",
     {"Ende"}},
};

TEST(RtfConvertTest, ReadsTheDocumentText) {
  for (const TextCase& c : kTextCases) {
    // Names the case in each failure of this round. As the checks are EXPECTs, a failing case does
    // not stop the ones after it.
    SCOPED_TRACE(c.what);
    EXPECT_EQ(visibleParagraphs(c.rtf), c.expected);
  }
}

TEST(RtfConvertTest, ReadsDosAndLatin1CodePagesAndBlanksUnknownOnes) {
  // In code page 437 the bytes 84, 94 and E1 are the a and o umlauts and the sharp s, which
  // Latin-1 holds at E4, F6 and DF.
  EXPECT_EQ(visibleParagraphs("{\\rtf1\\pc \\'84\\'94\\'e1}"), Paragraphs{"\xE4\xF6\xDF"});
  // The second byte tells the two DOS pages apart: D1 is the capital eth (Latin-1 D0) in code page
  // 850 but a box-drawing character in 437.
  EXPECT_EQ(visibleParagraphs("{\\rtf1\\pca \\'84\\'d1}"), Paragraphs{"\xE4\xD0"});
  // Code page 28591 is ISO 8859-1, where 80 is a control character and leaves nothing visible.
  // Read as Windows-1252 it would be the euro sign.
  EXPECT_EQ(visibleParagraphs("{\\rtf1\\ansicpg28591 \\'80\\'e4}"), Paragraphs{"\xE4"});
  // The two bytes 82 A0 form one character in code page 932; the cleaned text shows a single blank
  // in their place.
  EXPECT_EQ(visibleParagraphs("{\\rtf1\\ansicpg932 a\\'82\\'a0b}"), Paragraphs{"a b"});
}

// The document is a std::string here because the nesting case is built at run time from repeated
// braces.
struct RefusalCase {
  const char* what;
  std::string rtf;
  const char* messagePart;
};

TEST(RtfConvertTest, RefusesWhatIsNoCompleteRtfDocument) {
  // The plain text case holds a valid document after "Hallo", which shows that the start is not
  // searched for. The nesting case opens 2001 groups and closes none, so it is truncated as well;
  // expecting "nested deeper" checks that the depth limit is reported before the end of the input
  // is.
  const RefusalCase cases[] = {
      {"empty", "", "empty"},
      {"blanks only", " \r\n\t", "empty"},
      {"plain text", "Hallo {\\rtf1 x}", "not an RTF document"},
      {"a group of another format", "{\\pict x}", "not an RTF document"},
      {"cut off inside the document", "{\\rtf1\\ansi Ein Satz, der ab{\\b bricht", "truncated"},
      {"cut off inside a control word", "{\\rtf1 Text\\pa", "truncated"},
      {"nested deeper than the cap", "{\\rtf1 " + std::string(2 * kMaxRtfGroupDepth, '{'), "nested deeper"},
  };
  for (const RefusalCase& c : cases) {
    SCOPED_TRACE(c.what);
    ParagraphList list;
    ConversionOutcome outcome = convertRtf(c.rtf, list);
    EXPECT_EQ(outcome.status, ConversionStatus::Unreadable);
    // Only a part of the message is compared, so the rest can be reworded without touching the
    // cases.
    EXPECT_NE(outcome.message.find(c.messagePart), std::string::npos) << outcome.message;
  }
}

TEST(RtfConvertTest, NestingUpToTheCapIsRead) {
  // The document's own brace counts as a level: 1 + 999 opening braces reach exactly
  // kMaxRtfGroupDepth, and the 1000 closing ones end the document too. One more pair would have to
  // be refused.
  std::string rtf = "{\\rtf1 " + std::string(kMaxRtfGroupDepth - 1, '{') + "tief" +
                    std::string(kMaxRtfGroupDepth, '}');
  EXPECT_EQ(visibleParagraphs(rtf), Paragraphs{"tief"});
}

TEST(RtfConvertTest, DocumentWithoutTextGivesNoParagraphs) {
  // The helper also expects the status Converted, so this checks that a document without text is
  // no error. The two \par words may yield blank paragraphs, which the helper drops.
  EXPECT_TRUE(visibleParagraphs(R"({\rtf1{\fonttbl{\f0 Arial;}}{\pict 0a0b}\par\par})").empty());
}

}  // namespace
}  // namespace tessaly
