// SPDX-License-Identifier: GPL-3.0-or-later
// The finder window's template rectangles and how each follows the window's size.
#include "finder/gui/dialoglayout.h"

#include <algorithm>

namespace tessaly {
namespace {

// How one edge of a control follows the width or height gained.
enum Follow { kStay, kDbShare, kResultShare, kAll };

struct ItemRule {
  int left, top, width, height;  // dialog units of the template
  Follow moveRight, growWide, moveDown, growTall;
};

constexpr int kTemplateWidth = 454;
constexpr int kTemplateHeight = 242;
// Template widths of the two list frames: the gained width is split in this ratio.
constexpr int kDbPaneWidth = 130;
constexpr int kResultPaneWidth = 309;

ItemRule ruleFor(DialogItem item) {
  switch (item) {
    case DialogItem::kQuit: return {398, 222, 50, 14, kAll, kStay, kAll, kStay};
    case DialogItem::kDbListFrame: return {5, 19, 130, 169, kStay, kDbShare, kStay, kAll};
    case DialogItem::kDbList: return {6, 24, 128, 163, kStay, kDbShare, kStay, kAll};
    case DialogItem::kResultFrame: return {139, 19, 309, 202, kDbShare, kResultShare, kStay, kAll};
    case DialogItem::kResultList: return {140, 24, 308, 195, kDbShare, kResultShare, kStay, kAll};
    case DialogItem::kDbName: return {7, 191, 126, 12, kStay, kDbShare, kAll, kStay};
    case DialogItem::kRemoveDb: return {7, 205, 50, 14, kStay, kStay, kAll, kStay};
    case DialogItem::kDbFrame: return {5, 186, 130, 35, kStay, kDbShare, kAll, kStay};
    case DialogItem::kBuildDb: return {59, 205, 73, 14, kDbShare, kStay, kAll, kStay};
    case DialogItem::kPathField: return {5, 8, 407, 12, kStay, kAll, kStay, kStay};
    case DialogItem::kProgress: return {5, 224, 389, 11, kStay, kAll, kAll, kStay};
    case DialogItem::kThreshold: return {416, 8, 32, 12, kAll, kStay, kStay, kStay};
  }
  return {0, 0, 0, 0, kStay, kStay, kStay, kStay};
}

int gained(Follow follow, int extra, int dbShare) {
  switch (follow) {
    case kStay: return 0;
    case kDbShare: return dbShare;
    case kResultShare: return extra - dbShare;
    case kAll: return extra;
  }
  return 0;
}

}  // namespace

QSize templateSize(const DialogUnits& units) {
  return {units.x(kTemplateWidth), units.y(kTemplateHeight)};
}

QRect dialogItemRect(DialogItem item, const DialogUnits& units, QSize windowSize) {
  const QSize base = templateSize(units);
  const int extraWidth = std::max(0, windowSize.width() - base.width());
  const int extraHeight = std::max(0, windowSize.height() - base.height());
  const int dbShare = extraWidth * kDbPaneWidth / (kDbPaneWidth + kResultPaneWidth);
  const ItemRule rule = ruleFor(item);
  QRect rect = units.rect(rule.left, rule.top, rule.width, rule.height);
  rect.translate(gained(rule.moveRight, extraWidth, dbShare),
                 gained(rule.moveDown, extraHeight, dbShare));
  rect.setWidth(rect.width() + gained(rule.growWide, extraWidth, dbShare));
  rect.setHeight(rect.height() + gained(rule.growTall, extraHeight, dbShare));
  return rect;
}

}  // namespace tessaly
