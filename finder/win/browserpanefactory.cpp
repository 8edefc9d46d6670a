// SPDX-License-Identifier: GPL-3.0-or-later
// createBrowserPane: the browser control in a pane window, the page loaded and ready, or
// a clear reason why not, so that the dialog can fall back to a plain list.
#include <windows.h>

#include <string>

#include "finder/win/browserpane.h"
#include "finder/win/browserview.h"
#include "platform/desktop.h"

namespace tessaly {
namespace {

// A clicked link's address in the program's 8-bit encoding, for the shell's "open".
std::string narrowAddress(const std::wstring& address) {
  int size = WideCharToMultiByte(CP_ACP, 0, address.c_str(), -1, nullptr, 0, nullptr, nullptr);
  if (size <= 1) {
    return std::string();
  }
  std::string narrow(static_cast<size_t>(size), '\0');
  WideCharToMultiByte(CP_ACP, 0, address.c_str(), -1, narrow.data(), size, nullptr, nullptr);
  narrow.resize(static_cast<size_t>(size - 1));
  return narrow;
}

// Dispatches the thread's messages until `done` holds or `timeoutMs` passed; false on
// timeout or when the thread is asked to quit (the quit is handed on).
template <typename Done>
bool pumpUntil(Done done, DWORD timeoutMs) {
  const ULONGLONG deadline = GetTickCount64() + timeoutMs;
  while (!done()) {
    ULONGLONG now = GetTickCount64();
    if (now >= deadline) {
      return false;
    }
    MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(deadline - now),
                              QS_ALLINPUT);
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      if (message.message == WM_QUIT) {
        PostQuitMessage(static_cast<int>(message.wParam));
        return false;
      }
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  }
  return true;
}

}  // namespace

std::unique_ptr<BrowserPane> createBrowserPane(const BrowserPaneOptions& options,
                                               std::string* error) {
  std::string reason;
  auto fail = [&](std::string text) -> std::unique_ptr<BrowserPane> {
    if (error != nullptr) {
      *error = std::move(text);
    }
    return nullptr;
  };
  std::unique_ptr<BrowserView> created =
      BrowserView::create(options.parent, options.controlId, options.bounds, &reason);
  if (!created) {
    return fail(reason);
  }
  BrowserView* view = created.get();
  // Links open in their own program, as the shell's "open" decides, and the list stays.
  view->setLinkOpener([](const std::wstring& address) {
    std::string narrow = narrowAddress(address);
    if (!narrow.empty()) {
      platform::openWithDesktopHandler(narrow);
    }
  });
  auto pane = std::make_unique<BrowserPane>(options.controlId, std::move(created));
  view->setExternal(pane->external());
  pane->deferReady(true);
  if (!pane->Attach(options.resourceNumber)) {
    return fail("the browser control does not start loading the list page");
  }
  BrowserPane* loading = pane.get();
  bool settled = pumpUntil([&] { return loading->pageLoaded() || view->loadFailed(); },
                           options.readyTimeoutMs);
  if (view->loadFailed()) {
    return fail("the list page cannot be loaded");
  }
  if (!settled) {
    return fail("the list page did not report ready in time");
  }
  if (!view->post([loading] { loading->finishDeferredReady(); })) {
    return fail("the pane's ready notification cannot be posted");
  }
  return pane;
}

}  // namespace tessaly
