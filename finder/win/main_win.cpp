// SPDX-License-Identifier: GPL-3.0-or-later
// Kinfold.exe: reads the raw command line as the Explorer extension writes it
// (-x"<path>" -t"<root>"), shows the finder window and runs until it is closed or finds
// no DB to show; the quit code is the exit code.
#include <windows.h>
#include <commctrl.h>
#include <ole2.h>

#include <cstdio>
#include <cstdlib>

#include "dbservices/commandline.h"
#include "finder/win/maindlg_win.h"
#include "finder/win/workerthreads_win.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int showCommand) {
  // The browser control lives in a single-threaded apartment.
  const HRESULT ole = OleInitialize(nullptr);
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);

  int code = 0;
  {
    tessaly::MainDlgWin dialog;
    if (!dialog.create(instance)) {
      OutputDebugStringA("Main dialog creation failed!\n");
      if (SUCCEEDED(ole)) OleUninitialize();
      return 0;
    }
    dialog.logic().initFromCommandLine(tessaly::parseWindowsCommandLine(commandLine));
    ShowWindow(dialog.window(), showCommand);
    MSG message{};
    BOOL got = 0;
    while ((got = GetMessageA(&message, nullptr, 0, 0)) != 0 && got != -1) {
      if (!dialog.preTranslate(message)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
      }
    }
    code = got == -1 ? 0 : static_cast<int>(message.wParam);
    if (tessaly::runningWorkerThreads() > 0) {
      // A build or search still runs: it ends with the process. The catalogue is only
      // ever replaced whole, so leaving now keeps it intact.
      std::fflush(nullptr);
      std::_Exit(code);
    }
  }
  if (SUCCEEDED(ole)) OleUninitialize();
  return code;
}
