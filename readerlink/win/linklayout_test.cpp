// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the link control's plain decisions: colour by state, the rectangle fitted to
// its text for each alignment, the error box caption and texts.
#include "readerlink/win/linklayout.h"

#include <gtest/gtest.h>

#include "readerlink/linkopen.h"

namespace tessaly {
namespace {

TEST(LinkTextColour, HoverBeatsVisitedBeatsLink) {
  LinkColours colours;
  colours.hover = 0x00FF9933;
  EXPECT_EQ(linkTextColour(false, false, colours), 0x00EE0000u) << "RGB(0, 0, 238)";
  EXPECT_EQ(linkTextColour(false, true, colours), 0x008B1A55u) << "RGB(85, 26, 139)";
  EXPECT_EQ(linkTextColour(true, false, colours), 0x00FF9933u);
  EXPECT_EQ(linkTextColour(true, true, colours), 0x00FF9933u);
}

TEST(FitLinkRect, ShrinksToTheTextByAlignment) {
  const LinkRect area{100, 200, 211, 214};  // 111 x 14, like 74 x 9 dialog units
  struct Case {
    LinkAlignment alignment;
    LinkRect expected;
  };
  const Case cases[] = {
      {{false, false, false}, {100, 200, 190, 213}},  // left, top
      {{false, true, false}, {110, 200, 201, 213}},   // centred: 21 spare, 10 off each side
      {{false, false, true}, {121, 200, 211, 213}},   // right-aligned
      {{true, false, false}, {100, 200, 190, 214}},   // centred vertically: 1 spare, 0 off
  };
  for (const Case& c : cases) {
    LinkRect fitted = fitLinkRect(area, 90, 13, c.alignment);
    EXPECT_EQ(fitted.left, c.expected.left);
    EXPECT_EQ(fitted.top, c.expected.top);
    EXPECT_EQ(fitted.right, c.expected.right);
    EXPECT_EQ(fitted.bottom, c.expected.bottom);
  }
  LinkRect tall = fitLinkRect({0, 0, 50, 40}, 20, 10, {true, false, false});
  EXPECT_EQ(tall.top, 15);
  EXPECT_EQ(tall.bottom, 25);
}

TEST(CaptionFromProgramPath, FileNameWithoutExtension) {
  EXPECT_EQ(captionFromProgramPath("C:\\Tessaly\\DeskLore\\readerlink.exe"), "readerlink");
  EXPECT_EQ(captionFromProgramPath("readerlink"), "readerlink");
  EXPECT_EQ(captionFromProgramPath("C:\\a.b\\read.er.exe"), "read.er");
}

TEST(OpenErrorMessage, TextsOfTheErrorBox) {
  EXPECT_EQ(openErrorMessage(26), "Unable to open hyperlink:\n\nA sharing violation occurred. ");
  EXPECT_EQ(openErrorMessage(4), "Unable to open hyperlink:\n\nUnknown Error (4) occurred.");
  EXPECT_EQ(openErrorMessage(31),
            "Unable to open hyperlink:\n\nThere is no application associated\nwith the given "
            "filename extension.");
}

}  // namespace
}  // namespace tessaly
