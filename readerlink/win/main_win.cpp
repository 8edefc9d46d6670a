// SPDX-License-Identifier: GPL-3.0-or-later
// readerlink on Windows: shows the reader-download dialog and ends when it closes.
#include <windows.h>
#include <commctrl.h>

#include "readerlink/win/readerlinkdlg_win.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  // The system's three-dimensional control look and the tooltip class.
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);
  tessaly::CReaderLinkDlg dialog;
  dialog.run(instance);
  return 0;
}
