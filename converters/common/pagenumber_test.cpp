// SPDX-License-Identifier: GPL-3.0-or-later
// Page-number line recognition.
#include "converters/common/pagenumber.h"

#include <gtest/gtest.h>

namespace tessaly {
namespace {

struct PageNumberCase {
  const char* text;
  bool isPageNumber;
};

TEST(PageNumberTest, RecognisesPageNumberLinesOnly) {
  const PageNumberCase cases[] = {
      {"12", true},           {"- 12 -", true},        {"-12-", true},
      {"Seite 3", true},      {"Seite 3 von 10", true}, {"Page 3 of 10", true},
      {"3 / 10", true},       {"3/10", true},          {"S. 4", true},
      {"[7]", true},          {"page 2", true},        {"", false},
      {"Seite", false},       {"1 2 3", false},        {"Kapitel 3", false},
      {"Tessaly Testdokument", false}, {"3. Mai", false}, {"Seite 3 Inhalt", false},
  };
  for (const PageNumberCase& c : cases) EXPECT_EQ(isPageNumberText(c.text), c.isPageNumber) << c.text;
}

// Found by fuzzing: a slash or bar directly before a letter made the scanner stand still.
TEST(PageNumberTest, SlashOrBarBeforeALetterEnds) {
  EXPECT_FALSE(isPageNumberText("3 /a"));
  EXPECT_FALSE(isPageNumberText("|x 4"));
  EXPECT_TRUE(isPageNumberText("Seite 4 |"));
}

}  // namespace
}  // namespace tessaly
