// SPDX-License-Identifier: GPL-3.0-or-later
// The plain list pane: an owner-drawn list box whose rows are the items' first lines and,
// below them, the notice. The list box's own selection only mirrors selection_, which
// changes through SetCurSel alone, so the parent sees every change as notifications.
#include "finder/win/plainpane_win.h"

#include "finder/win/itemtext.h"

namespace tessaly {
namespace {

constexpr int kListId = 1;
// The pane's 8-bit page resource type (RT_HTML).
constexpr WORD kHtmlResourceType = 23;

}  // namespace

PlainPane::PlainPane(HWND host) : host_(host), controlId_(GetDlgCtrlID(host)) {
  RECT area{};
  GetClientRect(host_, &area);
  list_ = CreateWindowExA(WS_EX_CLIENTEDGE, "LISTBOX", "",
                          WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_NOTIFY | LBS_OWNERDRAWFIXED |
                              LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT,
                          0, 0, area.right, area.bottom, host_,
                          reinterpret_cast<HMENU>(static_cast<INT_PTR>(kListId)),
                          reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(host_, GWLP_HINSTANCE)),
                          nullptr);
  // The dialog's font, and a bold cut of it for the selected item (class ITEMSEL); the
  // rows are as high as the bold text plus a small gap.
  HFONT font = reinterpret_cast<HFONT>(SendMessageA(GetParent(host_), WM_GETFONT, 0, 0));
  if (font == nullptr) font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  SendMessageA(list_, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  LOGFONTA description{};
  if (GetObjectA(font, sizeof description, &description) != 0) {
    description.lfWeight = FW_BOLD;
    boldFont_ = CreateFontIndirectA(&description);
  }
  TEXTMETRICA metrics{};
  HDC context = GetDC(list_);
  HGDIOBJ old = SelectObject(context, boldFont_ != nullptr ? static_cast<HGDIOBJ>(boldFont_)
                                                           : static_cast<HGDIOBJ>(font));
  GetTextMetricsA(context, &metrics);
  SelectObject(context, old);
  ReleaseDC(list_, context);
  SendMessageA(list_, LB_SETITEMHEIGHT, 0, metrics.tmHeight + 4);
  setPaneHostClient(host_, this);
}

PlainPane::~PlainPane() {
  setPaneHostClient(host_, nullptr);
  if (IsWindow(list_)) DestroyWindow(list_);
  if (boldFont_ != nullptr) DeleteObject(boldFont_);
}

bool PlainPane::Attach(int resourceNumber) {
  HMODULE program = GetModuleHandleA(nullptr);
  if (FindResourceA(program, MAKEINTRESOURCEA(resourceNumber),
                    MAKEINTRESOURCEA(kHtmlResourceType)) == nullptr) {
    return false;
  }
  // Ready later, from the loop: the parent fills its list on ready, and must not do so
  // before its own start-up has finished.
  return PostMessageA(host_, kPaneReadyMessage, 0, 0) != 0;
}

int PlainPane::AddString(const std::string& html) {
  if (!ready_) return -1;
  const int position = static_cast<int>(items_.size());
  items_.push_back({itemVisibleText(html), {}});
  // Before the notice, which stays the last row.
  SendMessageA(list_, LB_INSERTSTRING, static_cast<WPARAM>(position),
               reinterpret_cast<LPARAM>(items_.back().line.c_str()));
  send(kHlnItemAdded, false, 0, true, position);
  return position;
}

void PlainPane::ResetContent() {
  items_.clear();
  notice_.clear();
  selection_ = -1;
  SendMessageA(list_, LB_RESETCONTENT, 0, 0);
}

void PlainPane::setNotice(const std::string& text) {
  if (!ready_) return;
  const int row = static_cast<int>(items_.size());
  if (!notice_.empty()) SendMessageA(list_, LB_DELETESTRING, static_cast<WPARAM>(row), 0);
  notice_ = text;
  if (!notice_.empty()) {
    SendMessageA(list_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(notice_.c_str()));
  }
  showSelection();
}

int PlainPane::SetCurSel(int select) {
  if (select < -1 || select >= GetCount()) return -1;
  const int previous = selection_;
  if (send(kHlnSelChanging, previous != -1, previous, select != -1, select) != 0) return -1;
  selection_ = select;
  showSelection();
  send(kHlnSelChanged, previous != -1, previous, select != -1, select);
  return previous;
}

void PlainPane::setItemClass(int index, const std::string& className) {
  if (index < 0 || index >= GetCount()) return;
  items_[static_cast<std::size_t>(index)].className = className;
  RECT row{};
  if (SendMessageA(list_, LB_GETITEMRECT, static_cast<WPARAM>(index),
                   reinterpret_cast<LPARAM>(&row)) != LB_ERR) {
    InvalidateRect(list_, &row, TRUE);
  }
}

void PlainPane::callItemFunction(const std::string& /*name*/, int /*index*/) {
  // Expanding shows an item's details in the page; this list has one line per item.
}

std::string PlainPane::shownLine(int row) const {
  const LRESULT length = SendMessageA(list_, LB_GETTEXTLEN, static_cast<WPARAM>(row), 0);
  if (length == LB_ERR) return {};
  std::string line(static_cast<std::size_t>(length) + 1, '\0');
  SendMessageA(list_, LB_GETTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(line.data()));
  line.resize(static_cast<std::size_t>(length));
  return line;
}

std::string PlainPane::itemClass(int index) const {
  if (index < 0 || index >= GetCount()) return {};
  return items_[static_cast<std::size_t>(index)].className;
}

bool PlainPane::hostMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  switch (message) {
    case kPaneReadyMessage:
      if (!ready_) {
        ready_ = true;
        send(kHlnReady, false, 0, false, 0);
      }
      result = 0;
      return true;
    case WM_COMMAND:
      if (LOWORD(wParam) == kListId && HIWORD(wParam) == LBN_SELCHANGE) {
        onUserSelection();
        result = 0;
        return true;
      }
      return false;
    case WM_SIZE:
      MoveWindow(list_, 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
      return false;
    case WM_DRAWITEM:
      drawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
      result = TRUE;
      return true;
    default:
      return false;
  }
}

// A click in the list box: asked as a page click would be (kHlnClick), then selected
// through SetCurSel unless the parent kept it or the row is the notice.
void PlainPane::onUserSelection() {
  const int row = static_cast<int>(SendMessageA(list_, LB_GETCURSEL, 0, 0));
  if (row >= 0 && row < GetCount()) {
    if (send(kHlnClick, false, 0, true, row) == 0 && row != selection_) {
      SetCurSel(row);
    }
  }
  showSelection();
}

void PlainPane::showSelection() {
  SendMessageA(list_, LB_SETCURSEL, static_cast<WPARAM>(selection_), 0);
}

void PlainPane::drawItem(const DRAWITEMSTRUCT& draw) {
  if (draw.itemID == static_cast<UINT>(-1)) return;
  const int row = static_cast<int>(draw.itemID);
  const bool isItem = row < GetCount();
  const bool selected = (draw.itemState & ODS_SELECTED) != 0 && isItem;
  FillRect(draw.hDC, &draw.rcItem,
           GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
  const std::string line = isItem ? items_[static_cast<std::size_t>(row)].line : notice_;
  const bool bold = isItem && items_[static_cast<std::size_t>(row)].className == "ITEMSEL";
  HGDIOBJ old = nullptr;
  if (bold && boldFont_ != nullptr) old = SelectObject(draw.hDC, boldFont_);
  SetBkMode(draw.hDC, TRANSPARENT);
  SetTextColor(draw.hDC, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT
                                              : isItem ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
  RECT text = draw.rcItem;
  text.left += 4;
  DrawTextA(draw.hDC, line.c_str(), static_cast<int>(line.size()), &text,
            DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
  if (old != nullptr) SelectObject(draw.hDC, old);
}

int PlainPane::send(int code, bool hasOld, int oldIndex, bool hasNew, int newIndex) {
  if (!handler_) return 0;
  return handler_(
      makeHlNotify(controlId_, code, hasOld ? oldIndex : -1, hasNew ? newIndex : -1));
}

}  // namespace tessaly
