// SPDX-License-Identifier: GPL-3.0-or-later
// Windows exclusive file creation and process id for scratch files.
#include "platform/scratchfile.h"

#include <windows.h>

namespace tessaly::platform {

NewFileResult createNewFile(const std::string& path, std::string& reason) {
  HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                            FILE_ATTRIBUTE_TEMPORARY, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    DWORD error = GetLastError();
    if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS) return NewFileResult::Exists;
    char text[512] = {};
    DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                  nullptr, error, 0, text, sizeof text, nullptr);
    // System messages end with a line break; the reason is one line.
    while (length > 0 && (text[length - 1] == '\r' || text[length - 1] == '\n' ||
                          text[length - 1] == ' ' || text[length - 1] == '.')) {
      --length;
    }
    reason = length > 0 ? std::string(text, length) : "error " + std::to_string(error);
    return NewFileResult::Failed;
  }
  CloseHandle(file);
  return NewFileResult::Created;
}

unsigned long currentProcessId() { return static_cast<unsigned long>(GetCurrentProcessId()); }

}  // namespace tessaly::platform
