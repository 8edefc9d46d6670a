// SPDX-License-Identifier: GPL-3.0-or-later
// kinfold_driver.exe: drives a running Kinfold window for the installer's end-to-end
// check, each step bounded by a timeout so a hung window fails the check instead of
// blocking it.
//   kinfold_driver click CAPTION ID [SECONDS]   waits for a top-level window CAPTION and
//                                               clicks its control ID
//   kinfold_driver answer CAPTION [SECONDS]     waits for a message box CAPTION, prints
//                                               its text and presses its OK button
//   kinfold_driver wait-file PATH SECONDS       waits until PATH exists and is not empty,
//                                               then one second more for the window to
//                                               show what it read
//   kinfold_driver run SECONDS LINE             starts LINE as it stands, as the Explorer
//                                               extension's WinExec does, waits for it and
//                                               prints "exit N"
// Exit 0 when done, 1 on timeout or failure, 2 on a bad command line.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// A visible top-level window with `caption`; for a message box only the dialog class.
HWND waitForWindow(const char* caption, bool messageBox, DWORD seconds) {
  const ULONGLONG deadline = GetTickCount64() + seconds * 1000ULL;
  while (GetTickCount64() < deadline) {
    HWND window = FindWindowA(messageBox ? "#32770" : nullptr, caption);
    if (window != nullptr && IsWindowVisible(window)) return window;
    Sleep(100);
  }
  return nullptr;
}

// The message box's text: its static control that is not the icon.
std::string messageText(HWND box) {
  std::string text;
  for (HWND child = GetWindow(box, GW_CHILD); child != nullptr;
       child = GetWindow(child, GW_HWNDNEXT)) {
    char name[32] = {};
    GetClassNameA(child, name, sizeof name);
    char line[4096] = {};
    if (lstrcmpiA(name, "Static") == 0 && GetWindowTextA(child, line, sizeof line) > 0) {
      text += line;
    }
  }
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: kinfold_driver click CAPTION ID [SECONDS] | answer CAPTION [SECONDS] | "
                 "wait-file PATH SECONDS | run SECONDS LINE\n");
    return 2;
  }
  const std::string command = argv[1];
  if (command == "click" && argc >= 4) {
    const DWORD seconds = argc >= 5 ? static_cast<DWORD>(std::atoi(argv[4])) : 60;
    HWND window = waitForWindow(argv[2], false, seconds);
    const int id = std::atoi(argv[3]);
    HWND control = window != nullptr ? GetDlgItem(window, id) : nullptr;
    if (control == nullptr) {
      std::fprintf(stderr, "kinfold_driver: no window \"%s\" with control %d\n", argv[2], id);
      return 1;
    }
    // A posted WM_COMMAND, as a click sends it; the driver does not wait for its handler.
    PostMessageA(window, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(control));
    return 0;
  }
  if (command == "wait-file" && argc >= 4) {
    const ULONGLONG deadline = GetTickCount64() + std::atoi(argv[3]) * 1000ULL;
    while (GetTickCount64() < deadline) {
      WIN32_FILE_ATTRIBUTE_DATA data{};
      if (GetFileAttributesExA(argv[2], GetFileExInfoStandard, &data) &&
          (data.nFileSizeLow != 0 || data.nFileSizeHigh != 0)) {
        Sleep(1000);
        return 0;
      }
      Sleep(100);
    }
    std::fprintf(stderr, "kinfold_driver: no file %s\n", argv[2]);
    return 1;
  }
  if (command == "run" && argc >= 4) {
    std::string line = argv[3];
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process)) {
      std::fprintf(stderr, "kinfold_driver: cannot start %s\n", line.c_str());
      return 1;
    }
    const DWORD waited = WaitForSingleObject(process.hProcess,
                                             static_cast<DWORD>(std::atoi(argv[2])) * 1000);
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    if (waited != WAIT_OBJECT_0) TerminateProcess(process.hProcess, 1);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    if (waited != WAIT_OBJECT_0) {
      std::fprintf(stderr, "kinfold_driver: %s did not end in time\n", line.c_str());
      return 1;
    }
    std::printf("exit %lu\n", static_cast<unsigned long>(code));
    return 0;
  }
  if (command == "answer") {
    const DWORD seconds = argc >= 4 ? static_cast<DWORD>(std::atoi(argv[3])) : 60;
    HWND box = waitForWindow(argv[2], true, seconds);
    if (box == nullptr) {
      std::fprintf(stderr, "kinfold_driver: no message box \"%s\"\n", argv[2]);
      return 1;
    }
    std::printf("%s\n", messageText(box).c_str());
    std::fflush(stdout);
    PostMessageA(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    return 0;
  }
  std::fprintf(stderr, "kinfold_driver: unknown command %s\n", command.c_str());
  return 2;
}
