// SPDX-License-Identifier: GPL-3.0-or-later
// ListPane: what the finder's window needs of an HTML list pane (the DB list, the result
// list), apart from how a toolkit shows it: a web view on Linux, the system's browser
// control on Windows, a recording double in tests.
#pragma once

#include <functional>
#include <string>

#include "finder/hlnotify.h"

namespace tessaly {

// Every call runs on the window's thread. Texts (items, notice) are in the system's
// 8-bit encoding, as the item markup writes them; the pane converts them for its view.
// Page changes (items, classes, expand and collapse) reach the page in call order;
// notifications go to the handler synchronously, from inside the call that causes them
// or from the page's events.
class ListPane {
 public:
  // The parent's answer to a notification; it matters for kHlnSelChanging (non-zero
  // refuses the change) and kHlnClick (non-zero keeps the click from selecting).
  using NotifyHandler = std::function<int(const HlNotify&)>;

  virtual ~ListPane() = default;

  // The pane's dialog id (1001 or 1002), carried in every notification.
  virtual int controlId() const = 0;
  virtual void setNotifyHandler(NotifyHandler handler) = 0;

  // Loads page resource `resourceNumber`; kHlnReady follows when it has loaded. False
  // when there is no such page.
  virtual bool Attach(int resourceNumber) = 0;
  // True once the page has reported ready (kHlnReady was sent).
  virtual bool isReady() const = 0;

  // Appends an item around `html` and sends kHlnItemAdded; gives its position, or -1
  // while the page is not ready.
  virtual int AddString(const std::string& html) = 0;
  // Removes all items and the notice; the selection becomes -1. No notification.
  virtual void ResetContent() = 0;
  // Shows `text` as a line of its own below the items (not an item: no index, no
  // notification, not counted); an empty text removes it. Ignored while not ready.
  virtual void setNotice(const std::string& text) = 0;
  virtual int GetCount() const = 0;
  // The selected position, -1 for none.
  virtual int GetCurSel() const = 0;
  // Selects `select` (-1 for none) after asking the parent with kHlnSelChanging, then
  // sends kHlnSelChanged, also when the position does not change. Gives the previous
  // selection; a refused or out-of-range request changes nothing and gives -1.
  virtual int SetCurSel(int select) = 0;

  // Sets the class name of item `index` (ITEMSEL, ITEMNORMAL, ITEMUP, ITEMOVER).
  virtual void setItemClass(int index, const std::string& className) = 0;
  // Calls the page function stored on the document (OnItemExpanding or
  // OnItemCollapsing) with item `index`.
  virtual void callItemFunction(const std::string& name, int index) = 0;
};

}  // namespace tessaly
