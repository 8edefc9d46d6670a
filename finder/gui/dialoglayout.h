// SPDX-License-Identifier: GPL-3.0-or-later
// Where the finder window's controls sit at a given window size: the dialog template's
// rectangles (in dialog units of the window font), with the two list panes taking up
// whatever the window has grown beyond the template.
#pragma once

#include <QRect>
#include <QSize>

#include "finder/gui/dialogunits.h"

namespace tessaly {

// The laid-out pieces of the window, in template order where the template has them.
enum class DialogItem {
  kQuit,          // "&Beenden": keeps its place at the bottom right
  kDbListFrame,   // group box around the DB list
  kDbList,        // 1001: grows down, and across by its share
  kResultFrame,   // group box around the result list
  kResultList,    // 1002 (also the chooser panel shown in its place): grows both ways
  kDbName,        // 1004: below the DB list, as wide as it
  kRemoveDb,      // 1005: bottom left
  kDbFrame,       // group box around the DB name and buttons
  kBuildDb,       // 1007: at the right edge of the DB frame
  kPathField,     // 1008: across the top
  kProgress,      // 1009: across the bottom
  kThreshold,     // 1003: top right
};

// The template's 454 x 242 dialog units in pixels: the window's initial and minimum size.
QSize templateSize(const DialogUnits& units);

// The rectangle of `item` in a window of `windowSize` pixels. A window smaller than the
// template is laid out as the template. Of the width gained, the DB list gets the share
// its template width has of both panes (130 of 439), the result list the rest; the
// height gained goes to both lists, and the controls below them move down with it.
QRect dialogItemRect(DialogItem item, const DialogUnits& units, QSize windowSize);

}  // namespace tessaly
