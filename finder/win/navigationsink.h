// SPDX-License-Identifier: GPL-3.0-or-later
// Watches the browser control's navigation for the finder's browser pane: keeps the
// list page in place by handing every other address (a clicked link, a link that asks
// for a new window) to the program's opener, and reports a page that fails to load.
#pragma once

#include <windows.h>
#include <oaidl.h>

#include <functional>
#include <string>

namespace tessaly {

// True for the addresses the pane itself loads: the program's page resources (res:)
// and the browser's blank page (about:). Letter case does not matter.
bool isListPageAddress(const std::wstring& address);

// The event interface (DWebBrowserEvents2) the pane connects to the control. It starts
// with one reference, the creator's; the control's connection point holds another.
// BeforeNavigate2 lets list page addresses load and cancels any other, calling
// `openLink` with it; NewWindow3 cancels the new window and calls `openLink` with its
// address; NavigateError calls `loadFailed`. Other events are acknowledged and
// ignored. Both callbacks may be empty. GUI thread only.
class NavigationSink final : public IDispatch {
 public:
  using LinkOpener = std::function<void(const std::wstring& address)>;
  using FailureHandler = std::function<void()>;

  NavigationSink(LinkOpener openLink, FailureHandler loadFailed);
  NavigationSink(const NavigationSink&) = delete;
  NavigationSink& operator=(const NavigationSink&) = delete;

  // Called by the pane before it lets go of the sink, so that events still on their
  // way after the pane is gone reach nobody.
  void detach();

  STDMETHODIMP QueryInterface(REFIID iid, void** object) override;
  STDMETHODIMP_(ULONG) AddRef() override;
  STDMETHODIMP_(ULONG) Release() override;
  STDMETHODIMP GetTypeInfoCount(UINT* count) override;
  STDMETHODIMP GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override;
  STDMETHODIMP GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT nameCount, LCID locale,
                             DISPID* ids) override;
  STDMETHODIMP Invoke(DISPID id, REFIID iid, LCID locale, WORD flags, DISPPARAMS* params,
                      VARIANT* result, EXCEPINFO* exception, UINT* argumentError) override;

 private:
  ~NavigationSink() = default;

  LONG references_ = 1;
  LinkOpener openLink_;
  FailureHandler loadFailed_;
};

}  // namespace tessaly
