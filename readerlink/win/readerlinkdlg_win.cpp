// SPDX-License-Identifier: GPL-3.0-or-later
// The reader-download dialog: attaches the link control and sets its target; the link
// answers its own colour and click notifications through reflection.
#include "readerlink/win/readerlinkdlg_win.h"

#include <string>

#include "readerlink/readertarget.h"

namespace tessaly {

INT_PTR CReaderLinkDlg::run(HINSTANCE instance) {
  return DialogBoxParamA(instance, MAKEINTRESOURCEA(kReaderLinkDialog), nullptr,
                         &CReaderLinkDlg::procedure, reinterpret_cast<LPARAM>(this));
}

INT_PTR CALLBACK CReaderLinkDlg::procedure(HWND dialog, UINT message, WPARAM wParam,
                                           LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    SetWindowLongPtrA(dialog, DWLP_USER, lParam);
  }
  auto* self = reinterpret_cast<CReaderLinkDlg*>(GetWindowLongPtrA(dialog, DWLP_USER));
  return self != nullptr ? self->handle(dialog, message, wParam, lParam) : FALSE;
}

INT_PTR CReaderLinkDlg::handle(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT reflected = 0;
  if (link_.reflect(message, wParam, lParam, reflected)) {
    SetWindowLongPtrA(dialog, DWLP_MSGRESULT, reflected);
    // Colour messages return the brush itself from a dialog procedure.
    return message == WM_CTLCOLORSTATIC ? static_cast<INT_PTR>(reflected) : TRUE;
  }
  switch (message) {
    case WM_INITDIALOG: {
      link_.attach(GetDlgItem(dialog, kReaderLinkControl));
      char program[MAX_PATH] = {};
      GetModuleFileNameA(nullptr, program, MAX_PATH);
      std::string folder(program);
      folder = folder.substr(0, folder.find_last_of('\\') + 1);
      link_.setTarget(readerTarget(folder));
      return TRUE;
    }
    case WM_COMMAND:
      if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
        EndDialog(dialog, LOWORD(wParam));
        return TRUE;
      }
      break;
    case WM_CLOSE:
      EndDialog(dialog, IDCANCEL);
      return TRUE;
    default:
      break;
  }
  return FALSE;
}

}  // namespace tessaly
