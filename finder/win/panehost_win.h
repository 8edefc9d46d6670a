// SPDX-License-Identifier: GPL-3.0-or-later
// The window class of the dialog's two pane hosts (controls 1001 and 1002): a plain
// child window that a list pane fills and whose messages it receives.
#pragma once

#include <windows.h>

namespace tessaly {

// Receives the messages of a host window it was given to (setPaneHostClient).
class PaneHostClient {
 public:
  virtual ~PaneHostClient() = default;
  // True when the message was handled; `result` is then the window's answer.
  virtual bool hostMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) = 0;
};

// Posted by a pane to its own host to report, once the dialog runs its loop, that the
// page is ready.
inline constexpr UINT kPaneReadyMessage = WM_APP + 1;

// Registers KINFOLD_PANE_HOST_CLASS for `instance`; must run before the dialog template
// is created. False when the class cannot be registered (an existing registration of
// this module counts as success).
bool registerPaneHostClass(HINSTANCE instance);

// Routes `host`'s messages to `client` (null: none). The client must outlive the
// routing or clear it.
void setPaneHostClient(HWND host, PaneHostClient* client);

}  // namespace tessaly
