// SPDX-License-Identifier: GPL-3.0-or-later
// PlainPane: the list pane without an HTML engine. A list box inside the pane's host
// window shows each item's first visible line; selection and notifications follow the
// ListPane contract, so the window behaves as with the browser control.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "finder/listpane.h"
#include "finder/win/panehost_win.h"

namespace tessaly {

// Lives on the window's thread, inside the host window it fills; destroy it before the
// host. Item classes are kept (ITEMSEL items are drawn bold); the details that the page
// unfolds (callItemFunction) have no place in a one-line list and are not shown.
class PlainPane : public ListPane, private PaneHostClient {
 public:
  // `host` is a KINFOLD_PANE_HOST_CLASS window; its control id is the pane's id.
  explicit PlainPane(HWND host);
  ~PlainPane() override;
  PlainPane(const PlainPane&) = delete;
  PlainPane& operator=(const PlainPane&) = delete;

  int controlId() const override { return controlId_; }
  void setNotifyHandler(NotifyHandler handler) override { handler_ = std::move(handler); }
  // True when the program holds HTML resource `resourceNumber`; kHlnReady is then sent
  // from the window's message loop, as a page load would report it.
  bool Attach(int resourceNumber) override;
  bool isReady() const override { return ready_; }
  int AddString(const std::string& html) override;
  void ResetContent() override;
  void setNotice(const std::string& text) override;
  int GetCount() const override { return static_cast<int>(items_.size()); }
  int GetCurSel() const override { return selection_; }
  int SetCurSel(int select) override;
  void setItemClass(int index, const std::string& className) override;
  void callItemFunction(const std::string& name, int index) override;

  // What the list box shows, for tests and screenshots.
  HWND listWindow() const { return list_; }
  // Line `row` of the list box (items first, then the notice), or "" past its end.
  std::string shownLine(int row) const;
  // The class set for item `index`, or "" when none or out of range.
  std::string itemClass(int index) const;

 private:
  struct Item {
    std::string line;
    std::string className;
  };

  bool hostMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
  int send(int code, bool hasOld, int oldIndex, bool hasNew, int newIndex);
  void onUserSelection();
  void showSelection();
  void drawItem(const DRAWITEMSTRUCT& draw);

  HWND host_;
  HWND list_ = nullptr;
  HFONT boldFont_ = nullptr;
  int controlId_;
  NotifyHandler handler_;
  bool ready_ = false;
  std::vector<Item> items_;
  std::string notice_;
  int selection_ = -1;
};

}  // namespace tessaly
