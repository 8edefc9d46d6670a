// SPDX-License-Identifier: GPL-3.0-or-later
// Windows terminal test: a stream is on a terminal when its handle is a console.
#include "platform/terminal.h"

#include <windows.h>
#include <io.h>

namespace tessaly::platform {

bool isTerminal(std::FILE* stream) {
  if (stream == nullptr) {
    return false;
  }
  int descriptor = _fileno(stream);
  if (descriptor < 0) {
    return false;
  }
  // _isatty is also true for the NUL device; only a console answers GetConsoleMode.
  HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(descriptor));
  DWORD mode = 0;
  return handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode) != 0;
}

// The Windows programs keep writing the system's ISO-8859-1 texts.
bool localeUsesUtf8() { return false; }

// The C runtime opens stdout and stderr in text mode and writes each "\n" as "\r\n".
std::string_view textLineEnd() { return "\r\n"; }

}  // namespace tessaly::platform
