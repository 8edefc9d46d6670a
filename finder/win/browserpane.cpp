// SPDX-License-Identifier: GPL-3.0-or-later
// The Windows list pane's list keeping: item count, selection and the notifications
// made from the page's window.external calls.
#include "finder/win/browserpane.h"

#include <cstdio>

namespace tessaly {

// Keeps the count and selection of a list whose items live in a web page, and tells the parent
// about changes. Attach starts the page; its OnInitialize call makes the pane ready, and until
// then items are refused. After that, calls go to the view with their texts widened byte by byte,
// and the page's mouse events come back through externalCall, which checks their index and hands
// them to sendNotify. The handler's answer can refuse a selection or keep a click from selecting.
std::string itemWrapper(int index, const std::string& html) {
  char opening[32];
  std::snprintf(opening, sizeof opening, "<DIV INDEX=%d", index);
  return std::string(opening) +
         " onclick=\"window.external.OnClick(this)\" onmouseover=\"window.external."
         "OnMouseOver(this)\" onmouseout=\"window.external.OnMouseOut(this)\"  "
         "onmousemove=\"window.external.OnMouseMove(this)\">" +
         html + "</DIV>";
}

std::wstring latin1ToWide(const std::string& text) {
  std::wstring wide;
  wide.reserve(text.size());
  for (char c : text) {
    // Without the unsigned step a signed char 0xF6 would widen to 0xFFF6 instead of 0x00F6.
    wide.push_back(static_cast<wchar_t>(static_cast<unsigned char>(c)));
  }
  return wide;
}

BrowserPane::BrowserPane(int controlId, std::unique_ptr<PageView> view)
    : controlId_(controlId),
      view_(std::move(view)),
      external_([this](ExternalMethod method, int index) { externalCall(method, index); }) {}

BrowserPane::~BrowserPane() {
  // The view closes the browser, which may still call window.external while it goes;
  // nobody must be notified from a pane half torn down.
  notify_ = nullptr;
  // Reset by hand because members are destroyed in reverse order: external_ would otherwise go
  // before the view whose page may still call it.
  view_.reset();
}

bool BrowserPane::Attach(int resourceNumber) {
  // Cleared before navigating, so that an OnInitialize arriving during navigate() is not undone
  // afterwards.
  ready_ = false;
  pageLoaded_ = false;
  count_ = 0;
  selection_ = -1;
  return view_->navigate(resourceNumber);
}

void BrowserPane::finishDeferredReady() {
  // If the page is not loaded yet, only the deferral ends, and its later OnInitialize sends
  // kHlnReady itself.
  deferReady_ = false;
  if (pageLoaded_ && !ready_) {
    ready_ = true;
    sendNotify(kHlnReady, -1, -1);
  }
}

int BrowserPane::AddString(const std::string& html) {
  if (!ready_ || !view_->appendItem(latin1ToWide(itemWrapper(count_, html)))) {
    return -1;  // a failed insertion leaves the count as it was
  }
  // Raised before the notification, so that a handler can already select the new item.
  ++count_;
  sendNotify(kHlnItemAdded, -1, count_ - 1);
  return count_ - 1;
}

void BrowserPane::ResetContent() {
  if (ready_) {
    view_->clearItems();
  }
  count_ = 0;
  selection_ = -1;
}

void BrowserPane::setNotice(const std::string& text) {
  if (ready_) {
    view_->setNotice(latin1ToWide(text));
  }
}

int BrowserPane::SetCurSel(int select) {
  if (select < -1 || select >= count_) {
    return -1;
  }
  int previous = selection_;
  // A nonzero answer refuses the change. The result -1 can thus mean refused, out of range or
  // nothing selected before.
  if (sendNotify(kHlnSelChanging, previous, select) != 0) {
    return -1;
  }
  selection_ = select;
  sendNotify(kHlnSelChanged, previous, select);
  return previous;
}

void BrowserPane::setItemClass(int index, const std::string& className) {
  if (ready_ && index >= 0 && index < count_) {
    view_->setItemClass(index, latin1ToWide(className));
  }
}

void BrowserPane::callItemFunction(const std::string& name, int index) {
  if (ready_ && index >= 0 && index < count_) {
    view_->callItemFunction(latin1ToWide(name), index);
  }
}

void BrowserPane::externalCall(ExternalMethod method, int index) {
  if (method == ExternalMethod::kOnInitialize) {
    pageLoaded_ = true;
    if (!deferReady_) {
      ready_ = true;
      sendNotify(kHlnReady, -1, -1);
    }
    return;
  }
  if (index < 0 || index >= count_) {
    return;  // not one of our items, or one removed since the event left the page
  }
  switch (method) {
    case ExternalMethod::kOnClick:
      if (sendNotify(kHlnClick, -1, index) == 0 && index != selection_) {
        SetCurSel(index);
      }
      break;
    case ExternalMethod::kOnMouseOver:
      sendNotify(kHlnMouseOver, -1, index);
      break;
    case ExternalMethod::kOnMouseOut:
      sendNotify(kHlnMouseOut, -1, index);
      break;
    case ExternalMethod::kOnMouseMove:
      sendNotify(kHlnMouseMove, -1, index);
      break;
    case ExternalMethod::kOnInitialize:
      break;
  }
}

int BrowserPane::sendNotify(int code, int oldIndex, int newIndex) {
  if (!notify_) {
    // Without a handler the answer is 0, which lets selections go ahead.
    return 0;
  }
  return notify_(makeHlNotify(controlId_, code, oldIndex, newIndex));
}

}  // namespace tessaly
