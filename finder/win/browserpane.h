// SPDX-License-Identifier: GPL-3.0-or-later
// BrowserPane: the finder's HTML list pane on Windows. It keeps the item count and the
// selection, builds the item wrappers, and turns the page's window.external calls into
// notifications; the page itself is shown by a PageView, normally the system's browser
// control (createBrowserPane).
#pragma once

#include <windows.h>

#include <memory>
#include <string>

#include "finder/listpane.h"
#include "finder/win/externaldispatch.h"
#include "finder/win/pageview.h"

namespace tessaly {

// Every call runs on the window's thread (see ListPane). The pane owns its view; the
// view's page reaches the pane through external(), which lives as long as the pane.
class BrowserPane final : public ListPane {
 public:
  BrowserPane(int controlId, std::unique_ptr<PageView> view);
  ~BrowserPane() override;

  int controlId() const override { return controlId_; }
  void setNotifyHandler(NotifyHandler handler) override { notify_ = std::move(handler); }
  bool Attach(int resourceNumber) override;
  bool isReady() const override { return ready_; }
  int AddString(const std::string& html) override;
  void ResetContent() override;
  void setNotice(const std::string& text) override;
  int GetCount() const override { return count_; }
  int GetCurSel() const override { return selection_; }
  int SetCurSel(int select) override;
  void setItemClass(int index, const std::string& className) override;
  void callItemFunction(const std::string& name, int index) override;

  // The page's window.external.
  IDispatch* external() { return &external_; }
  PageView& view() { return *view_; }

  // When set, the page's OnInitialize only marks the page loaded (pageLoaded()); the
  // pane sends kHlnReady once finishDeferredReady() is called. Used while the pane is
  // being created, before anyone can answer a notification.
  void deferReady(bool defer) { deferReady_ = defer; }
  bool pageLoaded() const { return pageLoaded_; }
  void finishDeferredReady();

 private:
  void externalCall(ExternalMethod method, int index);
  int sendNotify(int code, int oldIndex, int newIndex);

  int controlId_;
  std::unique_ptr<PageView> view_;
  ExternalDispatch external_;
  NotifyHandler notify_;
  bool ready_ = false;
  bool pageLoaded_ = false;
  bool deferReady_ = false;
  int count_ = 0;
  int selection_ = -1;
};

// The item wrapper the page gets for item `index`: a DIV with the INDEX attribute and
// the four mouse handlers that call window.external, around `html`.
std::string itemWrapper(int index, const std::string& html);

// Text in the system's 8-bit encoding (ISO-8859-1) as UTF-16, byte by byte.
std::wstring latin1ToWide(const std::string& text);

struct BrowserPaneOptions {
  HWND parent = nullptr;
  int controlId = 0;
  RECT bounds{};                 // in the parent's client coordinates
  int resourceNumber = 205;      // the page resource of the program
  DWORD readyTimeoutMs = 10000;  // how long to wait for the page to report ready
};

// Creates the pane's child window (id controlId) at `bounds`, hosts the system's
// browser control in it and loads the page, dispatching the thread's messages until
// the page reports ready. kHlnReady is then posted: it reaches the handler set on the
// returned pane from the window's message loop. On failure (no browser control, no
// in-place activation, navigation refused, load error, timeout) gives null, destroys
// what it made and puts the reason into `error` (may be null); the caller shows a
// plain list instead. COM must be initialised (apartment-threaded) on the thread.
// The pane's window is GetDlgItem(parent, controlId); the caller moves it with its
// layout (the control inside follows the window's size). To fill a host control of the
// dialog, pass the host as parent and its client area as bounds.
std::unique_ptr<BrowserPane> createBrowserPane(const BrowserPaneOptions& options,
                                               std::string* error);

}  // namespace tessaly
