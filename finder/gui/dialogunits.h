// SPDX-License-Identifier: GPL-3.0-or-later
// Dialog units to pixels: the dialog template's coordinates scaled by the dialog font,
// a quarter of the average character width across and an eighth of its height down.
#pragma once

#include <QFont>
#include <QRect>

namespace tessaly {

class DialogUnits {
 public:
  explicit DialogUnits(const QFont& dialogFont);

  int x(int units) const { return units * baseWidth_ / 4; }
  int y(int units) const { return units * baseHeight_ / 8; }
  // A template rectangle: position and size in dialog units.
  QRect rect(int left, int top, int width, int height) const {
    return QRect(x(left), y(top), x(width), y(height));
  }

  int baseWidth() const { return baseWidth_; }
  int baseHeight() const { return baseHeight_; }

 private:
  int baseWidth_;   // average width of the Latin letters in the font, in pixels
  int baseHeight_;  // line height of the font, in pixels
};

}  // namespace tessaly
