// SPDX-License-Identifier: GPL-3.0-or-later
// Pane host windows: paint nothing of their own (the pane's child covers them) and hand
// their messages to the pane that fills them.
#include "finder/win/panehost_win.h"

#include "finder/win/kinfoldres.h"

namespace tessaly {
namespace {

LRESULT CALLBACK hostProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* client = reinterpret_cast<PaneHostClient*>(GetWindowLongPtrA(window, GWLP_USERDATA));
  LRESULT result = 0;
  if (client != nullptr && client->hostMessage(message, wParam, lParam, result)) {
    return result;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

bool registerPaneHostClass(HINSTANCE instance) {
  WNDCLASSEXA existing{};
  existing.cbSize = sizeof existing;
  if (GetClassInfoExA(instance, KINFOLD_PANE_HOST_CLASS, &existing)) {
    return true;
  }
  WNDCLASSEXA windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = &hostProcedure;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursorA(nullptr, MAKEINTRESOURCEA(32512));  // IDC_ARROW
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  windowClass.lpszClassName = KINFOLD_PANE_HOST_CLASS;
  return RegisterClassExA(&windowClass) != 0;
}

void setPaneHostClient(HWND host, PaneHostClient* client) {
  SetWindowLongPtrA(host, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(client));
}

}  // namespace tessaly
