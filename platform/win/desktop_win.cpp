// SPDX-License-Identifier: GPL-3.0-or-later
// Windows desktop session: ShellExecute "open", the registered HTML browser's open
// command, detached starts, program search and the administrator test.
#include "platform/desktop.h"

#include <windows.h>
#include <shellapi.h>
#include <shlobj.h>

#include "platform/argquote.h"

namespace tessaly::platform {
namespace {

// The default value of a key below HKEY_CLASSES_ROOT, or none.
std::optional<std::string> classesDefault(const std::string& subkey) {
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_CLASSES_ROOT, subkey.c_str(), 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  char buffer[MAX_PATH * 4] = {};
  // One byte of the zeroed buffer is held back, because registry strings may be stored without a
  // terminating zero; with MAX_PATH at 260, up to 1039 of 1040 bytes are filled. A longer value
  // makes the query fail and gives none.
  DWORD size = sizeof buffer - 1;
  DWORD type = 0;
  LONG result = RegQueryValueExA(key, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(buffer),
                                 &size);
  RegCloseKey(key);
  if (result != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) {
    return std::nullopt;
  }
  return std::string(buffer);
}

}  // namespace

int openWithDesktopHandler(const std::string& target) {
  HINSTANCE outcome = ShellExecuteA(nullptr, "open", target.c_str(), nullptr, nullptr, SW_SHOW);
  // The returned HINSTANCE is not a real module handle but a number: values above 32 mean success,
  // lower ones are error codes.
  return static_cast<int>(reinterpret_cast<INT_PTR>(outcome));
}

std::optional<std::string> htmlBrowserCommand() {
  std::optional<std::string> type = classesDefault(".htm");
  if (!type || type->empty()) {
    return std::nullopt;
  }
  // The lookup takes two steps: ".htm" names a file type, say "htmlfile", and the command is then
  // read from "htmlfile\shell\open\command".
  return classesDefault(*type + "\\shell\\open\\command");
}

int startDetached(const std::vector<std::string>& arguments) {
  if (arguments.empty()) {
    return kOpenNoProgram;
  }
  std::optional<std::string> program = findProgram(arguments[0]);
  std::optional<std::string> line = joinWindowsCommandLine(arguments);
  if (!program || !line) {
    return kOpenNoProgram;
  }
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  // The path found by the search selects the program, while the command line still carries
  // arguments[0] as the caller gave it.
  if (!CreateProcessA(program->c_str(), line->data(), nullptr, nullptr, FALSE, 0, nullptr,
                      nullptr, &startup, &process)) {
    return kOpenNoProgram;
  }
  // Closing both handles does not end the child; it only gives up this process's hold on it.
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return kOpenSucceeded;
}

std::optional<std::string> findProgram(const std::string& name) {
  char found[MAX_PATH * 4];
  DWORD length = SearchPathA(nullptr, name.c_str(), ".exe", sizeof found, found, nullptr);
  // When the buffer is too small, SearchPathA returns the size it needs instead of the length
  // copied, so such a result must not be used as a string length.
  if (length == 0 || length >= sizeof found) {
    return std::nullopt;
  }
  return std::string(found, length);
}

bool runningAsSuperuser() { return IsUserAnAdmin() != FALSE; }

}  // namespace tessaly::platform
