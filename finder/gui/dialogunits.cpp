// SPDX-License-Identifier: GPL-3.0-or-later
// The base units of a dialog font, measured the way dialog templates are laid out.
#include "finder/gui/dialogunits.h"

#include <QFontMetrics>

namespace tessaly {

DialogUnits::DialogUnits(const QFont& dialogFont) {
  QFontMetrics metrics(dialogFont);
  static const QString kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  // Rounded average, as the template scaling uses it.
  baseWidth_ = (metrics.horizontalAdvance(kLetters) / 26 + 1) / 2;
  baseHeight_ = metrics.height();
  if (baseWidth_ <= 0) baseWidth_ = 6;
  if (baseHeight_ <= 0) baseHeight_ = 13;
}

}  // namespace tessaly
