// SPDX-License-Identifier: GPL-3.0-or-later
// BrowserView: the system's browser control hosted in a child window of its own, showing
// the finder's list page and changing it through the page's document object model.
#pragma once

#include <windows.h>
#include <exdisp.h>
#include <mshtml.h>
#include <wrl/client.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "finder/win/pageview.h"

namespace tessaly {

class BrowserSite;
class NavigationSink;

// The window is a child of `parent` with dialog id `controlId`; the control fills it and
// follows its size. The view owns window, control, site and event sink; destroying the
// view closes the control first, then the window. GUI thread only; COM initialised.
class BrowserView final : public PageView {
 public:
  // Links the page leaves for (cancelled in the control) go here, as UTF-16 addresses.
  using LinkOpener = std::function<void(const std::wstring& address)>;

  // Makes the window and the in-place active control; null with the reason in `error`
  // (may be null) when the control cannot be created or activated.
  static std::unique_ptr<BrowserView> create(HWND parent, int controlId, const RECT& bounds,
                                             std::string* error);
  ~BrowserView() override;

  // What the page sees as window.external (not owned; must outlive the view).
  void setExternal(IDispatch* external);
  void setLinkOpener(LinkOpener opener) { openLink_ = std::move(opener); }

  HWND window() const { return window_; }
  // True once the control reported that loading the page failed.
  bool loadFailed() const { return loadFailed_; }
  // Runs `task` from the window's message loop, after the messages already queued.
  // Gives false when the message cannot be posted.
  bool post(std::function<void()> task);

  bool navigate(int resourceNumber) override;
  bool appendItem(const std::wstring& html) override;
  void clearItems() override;
  void setNotice(const std::wstring& text) override;
  bool setItemClass(int index, const std::wstring& className) override;
  bool callItemFunction(const std::wstring& name, int index) override;

  // The page's document, null while none is loaded.
  Microsoft::WRL::ComPtr<IHTMLDocument2> document() const;
  // The page element with id `id`, null when there is none.
  Microsoft::WRL::ComPtr<IHTMLElement> elementById(const wchar_t* id) const;
  // Child `index` of #inner, null when there is none.
  Microsoft::WRL::ComPtr<IHTMLElement> item(int index) const;

 private:
  BrowserView() = default;
  static LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wParam,
                                          LPARAM lParam);
  bool host(std::string* error);

  HWND window_ = nullptr;
  BrowserSite* site_ = nullptr;
  NavigationSink* sink_ = nullptr;
  DWORD sinkCookie_ = 0;
  Microsoft::WRL::ComPtr<IOleObject> control_;
  Microsoft::WRL::ComPtr<IWebBrowser2> browser_;
  LinkOpener openLink_;
  bool loadFailed_ = false;
  std::vector<std::function<void()>> tasks_;
};

}  // namespace tessaly
