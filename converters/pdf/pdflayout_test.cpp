// SPDX-License-Identifier: GPL-3.0-or-later
// PDF layout on synthetic word boxes: columns, tables, paragraph breaks, hyphens across
// columns and pages, running headers and page numbers.
#include "converters/pdf/pdflayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace tessaly {
namespace {

using Paragraphs = std::vector<std::string>;

constexpr double kFont = 10;
constexpr double kCharWidth = 5;   // every character half a font size wide
constexpr double kSpace = 2.5;
constexpr double kPitch = 12;      // single line spacing

// Appends the words of one line of text whose first word starts at (left, top).
void addLine(PageText& page, const std::string& text, double left, double top, double font = kFont) {
  double x = left;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find(' ', start);
    if (end == std::string::npos) end = text.size();
    TextWord word;
    word.text = text.substr(start, end - start);
    word.left = x;
    word.right = x + static_cast<double>(word.text.size()) * kCharWidth * font / kFont;
    word.top = top;
    word.bottom = top + 1.17 * font;
    word.fontSize = font;
    word.spaceAfter = end < text.size();
    x = word.right + kSpace * font / kFont;
    page.words.push_back(word);
    start = end + 1;
  }
}

// Lines of a justified column: every line but the last (unless lastIsFull) is stretched
// to width by spreading the spare room evenly over its word gaps.
void addColumn(PageText& page, const std::vector<std::string>& lines, double left, double top, double width,
               bool lastIsFull = false) {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::size_t first = page.words.size();
    addLine(page, lines[i], left, top + static_cast<double>(i) * kPitch);
    std::size_t gaps = page.words.size() - first - 1;
    if ((i + 1 < lines.size() || lastIsFull) && gaps > 0) {
      double extra = (left + width - page.words.back().right) / static_cast<double>(gaps);
      for (std::size_t k = 1; k <= gaps; ++k) {
        page.words[first + k].left += extra * static_cast<double>(k);
        page.words[first + k].right += extra * static_cast<double>(k);
      }
    }
  }
}

PageText a4() {
  PageText page;
  page.width = 595;
  page.height = 842;
  return page;
}

// A title across two columns, the left one with a second paragraph below a gap.
PageText titleAndColumnsPage() {
  PageText page = a4();
  addLine(page, "Titel quer ueber beide Spalten der Seite", 50, 60, 16);
  addColumn(page, {"Die linke Spalte beginnt mit einem", "Satz, der sich ueber mehrere Zeilen", "erstreckt und erst nach der vierten",
                   "Zeile mit einem Punkt endet, wie es", "sich gehoert."},
            50, 100, 190);
  addColumn(page, {"Rechts steht ein zweiter Absatz mit", "anderen Woertern, die nicht an den", "gleichen Stellen enden wie links.",
                   "Er reicht weiter hinab als der erste", "Absatz links, an dessen Ende eine", "Luecke folgt, und noch neben den",
                   "zweiten Absatz der linken Spalte,", "der nach ihr beginnt und so endet."},
            270, 100, 190);
  addColumn(page, {"Unten links steht nach einer Luecke", "noch ein Absatz."}, 50, 100 + 7 * kPitch, 190);
  return page;
}

const Paragraphs kTitleAndColumns{
    "Titel quer ueber beide Spalten der Seite",
    "Die linke Spalte beginnt mit einem Satz, der sich ueber mehrere Zeilen erstreckt und erst nach der vierten "
    "Zeile mit einem Punkt endet, wie es sich gehoert.",
    "Unten links steht nach einer Luecke noch ein Absatz.",
    "Rechts steht ein zweiter Absatz mit anderen Woertern, die nicht an den gleichen Stellen enden wie links. Er "
    "reicht weiter hinab als der erste Absatz links, an dessen Ende eine Luecke folgt, und noch neben den zweiten "
    "Absatz der linken Spalte, der nach ihr beginnt und so endet."};

TEST(PdfLayoutTest, ReadsColumnsLeftThenRightBelowAFullWidthTitle) {
  EXPECT_EQ(layoutParagraphs({titleAndColumnsPage()}), kTitleAndColumns);
}

// Words arrive in the order the document draws them, which need not be top to bottom:
// the cuts give the same blocks when the words below a band come first.
TEST(PdfLayoutTest, ReadsTheSameParagraphsWhateverOrderTheWordsAreDrawnIn) {
  const PageText page = titleAndColumnsPage();
  PageText reversed = page;
  std::reverse(reversed.words.begin(), reversed.words.end());
  PageText interleaved = page;  // the even words first, then the odd ones
  interleaved.words.clear();
  for (std::size_t pass = 0; pass < 2; ++pass)
    for (std::size_t i = pass; i < page.words.size(); i += 2) interleaved.words.push_back(page.words[i]);
  EXPECT_EQ(layoutParagraphs({reversed}), kTitleAndColumns);
  EXPECT_EQ(layoutParagraphs({interleaved}), kTitleAndColumns);
}

TEST(PdfLayoutTest, JoinsHyphenatedWordsAcrossLinesColumnsAndPages) {
  PageText first = a4();
  addColumn(first, {"Ein langes Wort wie das Donau-", "dampfschiff geht hier ueber die", "Spalte hinaus bis hin zur Gesell-"},
            50, 100, 190, true);
  addColumn(first, {"schaft und laeuft weiter bis zum", "Ende dieser Seite mit der Soft-"}, 270, 100, 190, true);
  PageText second = a4();
  addColumn(second, {"Entwicklung und der feinen Silben\xAD", "trennung am Ende."}, 50, 100, 190);
  EXPECT_EQ(layoutParagraphs({first, second}),
            (Paragraphs{"Ein langes Wort wie das Donaudampfschiff geht hier ueber die Spalte hinaus bis hin zur "
                        "Gesellschaft und laeuft weiter bis zum Ende dieser Seite mit der Soft-Entwicklung und der "
                        "feinen Silbentrennung am Ende."}));
}

TEST(PdfLayoutTest, RunsOnIntoTheNextColumnOnlyWithoutASentenceEnd) {
  PageText page = a4();
  addColumn(page, {"Der Absatz endet hier ganz am", "Ende der ersten Spalte mit Punkt.", "Dann folgt eine weitere Zeile,",
                   "die bis zum Rand reicht, so voll."},
            50, 100, 190, true);
  addColumn(page, {"Dieser Absatz laeuft noch weiter", "in die naechste Spalte hinein und"}, 50, 100 + 5 * kPitch, 190, true);
  addColumn(page, {"endet erst dort mit einem Punkt."}, 270, 100, 190);
  addColumn(page, {"Neuer Absatz in der zweiten Spalte", "ohne einen Punkt, aber mit einer", "kurzen Zeile"}, 270,
            100 + 2 * kPitch, 190);
  EXPECT_EQ(layoutParagraphs({page}),
            (Paragraphs{"Der Absatz endet hier ganz am Ende der ersten Spalte mit Punkt. Dann folgt eine weitere "
                        "Zeile, die bis zum Rand reicht, so voll.",
                        "Dieser Absatz laeuft noch weiter in die naechste Spalte hinein und endet erst dort mit einem "
                        "Punkt.",
                        "Neuer Absatz in der zweiten Spalte ohne einen Punkt, aber mit einer kurzen Zeile"}));
}

TEST(PdfLayoutTest, BreaksParagraphsAtIndentsShortLinesGapsAndFontChanges) {
  PageText page = a4();
  addLine(page, "Ueberschrift", 50, 60, 14);
  addColumn(page, {"Erster Absatz mit einer vollen Zeile", "und kurzer Zeile."}, 50, 80, 180);
  addColumn(page, {"Zweiter Absatz, dessen erste Zeile", "eingerueckt ist, aber ohne Luecke"}, 50, 80 + 2 * kPitch, 180);
  addColumn(page, {"Dritter Absatz nach einer Luecke."}, 50, 80 + 6 * kPitch, 180);
  addLine(page, "Kleingedrucktes folgt ohne Abstand.", 50, 80 + 7 * kPitch, 7);
  // The indented first line starts further right.
  for (TextWord& w : page.words) {
    if (w.top == 80 + 2 * kPitch) {
      w.left += 20;
      w.right = std::min(w.right + 20, 230.0);
    }
  }
  EXPECT_EQ(layoutParagraphs({page}),
            (Paragraphs{"Ueberschrift", "Erster Absatz mit einer vollen Zeile und kurzer Zeile.",
                        "Zweiter Absatz, dessen erste Zeile eingerueckt ist, aber ohne Luecke",
                        "Dritter Absatz nach einer Luecke.", "Kleingedrucktes folgt ohne Abstand."}));
}

TEST(PdfLayoutTest, ReadsTablesRowByRowWithEveryCellAParagraph) {
  PageText page = a4();
  const char* rows[][3] = {{"Produkt", "Preis", "Lieferzeit"}, {"Ordner", "3,50", "zwei Tage"}, {"Lampe", "49,00", "drei Wochen"}};
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) addLine(page, rows[r][c], 50 + 150 * c, 100 + 20 * r);
  EXPECT_EQ(layoutParagraphs({page}),
            (Paragraphs{"Produkt", "Preis", "Lieferzeit", "Ordner", "3,50", "zwei Tage", "Lampe", "49,00", "drei Wochen"}));
}

TEST(PdfLayoutTest, SplitsCellsAtGapsAsWideAsTheNarrowestGutterOnly) {
  // The widest cell of each column ends gap points before the next column begins. With
  // word spaces of 2.5 points a gutter needs 0.7 font sizes (7 points), so 8 separates
  // the cells and 6 is only a wide space.
  const char* rows[][3] = {{"Rote Ordner aus", "Preis pro Stueck", "Lieferung in Tagen"},
                           {"Graue Lampe mit", "Nur drei Euro", "Binnen zwei Wochen"},
                           {"Kleine Hefte fuer", "Zehn Cent je", "Sofort ab Lager"}};
  struct GapCase {
    double gap;
    Paragraphs expected;
  };
  const GapCase cases[] = {
      {8, {"Rote Ordner aus", "Preis pro Stueck", "Lieferung in Tagen", "Graue Lampe mit", "Nur drei Euro",
           "Binnen zwei Wochen", "Kleine Hefte fuer", "Zehn Cent je", "Sofort ab Lager"}},
      {6, {"Rote Ordner aus Preis pro Stueck Lieferung in Tagen Graue Lampe mit Nur drei Euro Binnen zwei "
           "Wochen Kleine Hefte fuer Zehn Cent je Sofort ab Lager"}},
  };
  auto widthOf = [](const std::string& text) {
    const auto spaces = static_cast<double>(std::count(text.begin(), text.end(), ' '));
    return (static_cast<double>(text.size()) - spaces) * kCharWidth + spaces * kSpace;
  };
  for (const GapCase& c : cases) {
    PageText page = a4();
    double left = 50;
    for (int column = 0; column < 3; ++column) {
      double widest = 0;
      for (int r = 0; r < 3; ++r) {
        addLine(page, rows[r][column], left, 100 + 20 * r);
        widest = std::max(widest, widthOf(rows[r][column]));
      }
      left += widest + c.gap;
    }
    EXPECT_EQ(layoutParagraphs({page}), c.expected) << "gap " << c.gap;
  }
}

TEST(PdfLayoutTest, DropsPageNumbersAndKeepsRunningHeadersOnceAtTheEnd) {
  const char* bodies[] = {"Am Anfang war der Bericht.", "Dann folgten die Zahlen.", "Zuletzt kam der Schluss."};
  std::vector<PageText> pages;
  for (int p = 1; p <= 3; ++p) {
    PageText page = a4();
    addLine(page, "Jahresbericht 2024 Kapitel " + std::to_string(p), 50, 30);
    addLine(page, bodies[p - 1], 50, 100);
    addLine(page, "42", 50, 140);
    addLine(page, "- " + std::to_string(p) + " -", 280, 800);
    pages.push_back(page);
  }
  EXPECT_EQ(layoutParagraphs(pages),
            (Paragraphs{"Am Anfang war der Bericht.", "42", "Dann folgten die Zahlen.", "42", "Zuletzt kam der Schluss.",
                        "42", "Jahresbericht 2024 Kapitel 1"}));
}

// A page with a header line (none when empty), one body paragraph and a page number.
PageText numberedPage(const std::string& header, int number) {
  PageText page = a4();
  if (!header.empty()) addLine(page, header, 50, 30);
  addLine(page, "Text von Blatt " + std::to_string(number) + ".", 50, 300);
  addLine(page, "- " + std::to_string(number) + " -", 280, 800);
  return page;
}

TEST(PdfLayoutTest, HandsOnParagraphsWhileLaterPagesAreStillComing) {
  constexpr int kPages = 200;
  ParagraphList sink;
  PdfLayout layout(sink);
  Paragraphs expected;
  for (int number = 1; number <= kPages; ++number) {
    layout.addPage(numberedPage("Handbuch 2024", number));
    expected.push_back("Text von Blatt " + std::to_string(number) + ".");
    // A page waits only for the pages that decide its header, not for the document's end.
    if (number > static_cast<int>(kFurnitureReach) + 1) {
      EXPECT_GE(sink.paragraphs.size(), static_cast<std::size_t>(number) - kFurnitureReach - 1) << number;
    }
  }
  layout.finish();
  expected.push_back("Handbuch 2024");
  EXPECT_EQ(sink.paragraphs, expected);
}

TEST(PdfLayoutTest, JudgesHeadersAmongNearbyPages) {
  // A long document whose first chapter carries its own running header on its 8 pages:
  // few for the whole document, but a header where it stands. A title on 2 pages only
  // stays body text.
  std::vector<PageText> pages;
  Paragraphs expected;
  for (int number = 1; number <= 200; ++number) {
    std::string header = number <= 8 ? "Kapitel Eins" : number >= 100 && number <= 101 ? "Zwischentitel" : "";
    pages.push_back(numberedPage(header, number));
    if (number >= 100 && number <= 101) expected.push_back("Zwischentitel");
    expected.push_back("Text von Blatt " + std::to_string(number) + ".");
  }
  expected.push_back("Kapitel Eins");
  EXPECT_EQ(layoutParagraphs(pages), expected);
}

TEST(PdfLayoutTest, SinglePageLosesItsPageNumberButKeepsItsFirstLine) {
  PageText page = a4();
  addLine(page, "Kurzer Brief an alle.", 50, 30);
  addLine(page, "Seite 1 von 1", 50, 810);
  EXPECT_EQ(layoutParagraphs({page}), (Paragraphs{"Kurzer Brief an alle."}));
}

TEST(PdfLayoutTest, SurvivesBrokenBoxes) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  PageText page = a4();
  page.height = nan;
  addLine(page, "gute Woerter bleiben", 50, 100);
  TextWord bad;
  bad.text = "weg";
  bad.left = nan;
  page.words.push_back(bad);
  bad.left = 0;
  bad.right = inf;
  page.words.push_back(bad);
  TextWord inverted;
  inverted.text = "umgedreht";
  inverted.left = 300;
  inverted.right = 260;
  inverted.top = 300;
  inverted.bottom = 290;
  page.words.push_back(inverted);
  page.otherText = {"gedrehter", "Text"};
  EXPECT_EQ(layoutParagraphs({page, PageText{}}), (Paragraphs{"gute Woerter bleiben", "umgedreht", "gedrehter Text "}));
}

// Words come in any order; a line reads left to right, and a word drawn twice at one
// place keeps its top-to-bottom order. Short lines and long ones are sorted apart.
TEST(PdfLayoutTest, ReadsLinesOfAnyLengthLeftToRight) {
  for (int words : {3, 31, 33, 90}) {
    std::string text;
    for (int i = 0; i < words; ++i) text += (i ? " w" : "w") + std::to_string(i);
    PageText page = a4();
    addLine(page, text, 20, 100, 4);
    // The second word once more at the same left edge, a little lower: "w1" then "W1".
    TextWord twin = page.words[1];
    twin.text = "W1";
    twin.top += 0.5;
    twin.bottom += 0.5;
    page.words.push_back(twin);
    std::reverse(page.words.begin(), page.words.end());
    std::string expected = text;
    expected.insert(expected.find("w1") + 2, " W1");
    EXPECT_EQ(layoutParagraphs({page}), (Paragraphs{expected})) << words << " words";
  }
}

}  // namespace
}  // namespace tessaly
