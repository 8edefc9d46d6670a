// SPDX-License-Identifier: GPL-3.0-or-later
// Notifications an HtmlListBox sends to its parent, and the record that carries them.
#pragma once

namespace tessaly {

inline constexpr int kHlnClick = -2;         // an item was clicked
inline constexpr int kHlnMouseMove = -13;    // the pointer moved over an item
inline constexpr int kHlnSelChanging = -100; // the selection is about to change; non-zero refuses
inline constexpr int kHlnSelChanged = -101;  // the selection has changed
inline constexpr int kHlnMouseOut = -102;    // the pointer left an item
inline constexpr int kHlnMouseOver = -103;   // the pointer entered an item
inline constexpr int kHlnItemAdded = -104;   // an item was appended
inline constexpr int kHlnReady = -106;       // the page has loaded and takes items

// One notification. Items are known by their position (their INDEX attribute); an item
// that is absent has its flag false and index 0.
struct HlNotify {
  int controlId = 0;  // the pane's dialog id (1001 or 1002)
  int code = 0;       // one of the kHln* codes
  bool hasOldItem = false;
  bool hasNewItem = false;
  int oldIndex = 0;   // INDEX of the item losing the selection (selection codes only)
  int newIndex = 0;   // INDEX of the item concerned
};

// The notification pane `controlId` sends with `code` about the items at oldIndex and
// newIndex, each -1 when there is none.
inline HlNotify makeHlNotify(int controlId, int code, int oldIndex, int newIndex) {
  HlNotify note;
  note.controlId = controlId;
  note.code = code;
  note.hasOldItem = oldIndex >= 0;
  note.oldIndex = oldIndex >= 0 ? oldIndex : 0;
  note.hasNewItem = newIndex >= 0;
  note.newIndex = newIndex >= 0 ? newIndex : 0;
  return note;
}

}  // namespace tessaly
