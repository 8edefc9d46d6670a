// SPDX-License-Identifier: GPL-3.0-or-later
// The link control's plain decisions: its text colour, its rectangle fitted to the text
// and the caption of its error message box.
#pragma once

#include <cstdint>
#include <string>

namespace tessaly {

// Colours as 0x00BBGGRR (the Windows COLORREF layout).
struct LinkColours {
  std::uint32_t link = 0x00EE0000;     // RGB(0, 0, 238)
  std::uint32_t visited = 0x008B1A55;  // RGB(85, 26, 139)
  std::uint32_t hover = 0;             // the system's highlight colour, set at attach
};

// The hover colour while the mouse is over the link, else the visited colour after a
// successful open, else the link colour.
std::uint32_t linkTextColour(bool over, bool visited, const LinkColours& colours);

struct LinkRect {
  long left = 0;
  long top = 0;
  long right = 0;
  long bottom = 0;
};

struct LinkAlignment {
  bool centerImage = false;  // SS_CENTERIMAGE: vertically centred
  bool center = false;       // SS_CENTER
  bool right = false;        // SS_RIGHT
};

// `rect` shrunk to a text of textWidth x textHeight: vertically centred (half the spare
// height off each side) or kept at its top; horizontally centred, right-aligned or
// left-aligned by `alignment`.
LinkRect fitLinkRect(LinkRect rect, long textWidth, long textHeight, LinkAlignment alignment);

// The program's file name without folder and extension ("readerlink" for
// "C:\Tessaly\DeskLore\readerlink.exe").
std::string captionFromProgramPath(const std::string& programPath);

}  // namespace tessaly
