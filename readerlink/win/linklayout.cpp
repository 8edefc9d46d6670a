// SPDX-License-Identifier: GPL-3.0-or-later
// The link control's plain decisions, kept apart from the window code so they are tested
// without a display.
#include "readerlink/win/linklayout.h"

namespace tessaly {

// Works out the link's colour, its fitted rectangle and the error caption from plain values, with
// no window calls, so the results depend on the arguments alone.
std::uint32_t linkTextColour(bool over, bool visited, const LinkColours& colours) {
  if (over) {
    return colours.hover;
  }
  return visited ? colours.visited : colours.link;
}

LinkRect fitLinkRect(LinkRect rect, long textWidth, long textHeight, LinkAlignment alignment) {
  if (alignment.centerImage) {
    long spare = (rect.bottom - rect.top) - textHeight;
    rect.top += spare / 2;
    rect.bottom -= spare / 2;
  } else {
    rect.bottom = rect.top + textHeight;
  }
  if (alignment.center) {
    // A text wider than the rectangle makes the spare negative and widens it: 0 to 50 with a text
    // of 70 gives -10 to 60.
    long spare = (rect.right - rect.left) - textWidth;
    rect.left += spare / 2;
    rect.right -= spare / 2;
  } else if (alignment.right) {
    rect.left = rect.right - textWidth;
  } else {
    rect.right = rect.left + textWidth;
  }
  return rect;
}

std::string captionFromProgramPath(const std::string& programPath) {
  std::string::size_type slash = programPath.find_last_of("\\/");
  std::string name = slash == std::string::npos ? programPath : programPath.substr(slash + 1);
  std::string::size_type dot = name.rfind('.');
  // A leading dot is not taken for an extension, so ".conf" stays whole.
  return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

}  // namespace tessaly
