// SPDX-License-Identifier: GPL-3.0-or-later
// CReaderLinkDlg: the reader-download dialog (resource 102) with its link control.
#pragma once

#include <windows.h>

#include "readerlink/win/urllabel_win.h"

namespace tessaly {

inline constexpr int kReaderLinkDialog = 102;
inline constexpr int kReaderLinkControl = 1000;

class CReaderLinkDlg {
 public:
  // Shows the dialog modally; returns when "Beenden", Escape or the close box ends it.
  INT_PTR run(HINSTANCE instance);

 private:
  static INT_PTR CALLBACK procedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
  INT_PTR handle(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

  CUrlLabel link_;
};

}  // namespace tessaly
