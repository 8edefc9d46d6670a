// Windows whole-file replacement: a new file with a random name beside the target,
// written, flushed and moved over it with MoveFileEx.
#include "platform/atomicfile.h"

#include <windows.h>

#include <cstdio>
#include <random>

namespace tessaly::platform {

// The target is not touched until the temporary file is completely written, flushed and closed, so
// a failure up to then leaves the old contents in place. Once the temporary file exists, a failed
// step deletes it and returns false.
bool replaceFileAtomically(const std::string& path, std::string_view contents) {
  std::random_device random;
  std::string temporary;
  HANDLE file = INVALID_HANDLE_VALUE;
  for (int attempt = 0; attempt < 100 && file == INVALID_HANDLE_VALUE; ++attempt) {
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, ".%08x.tmp", static_cast<unsigned>(random()));
    temporary = path + suffix;
    file = CreateFileA(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
    // Only a name that is already taken is worth another random suffix; other errors end the
    // attempt at once.
    if (file == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS) {
      return false;
    }
  }
  if (file == INVALID_HANDLE_VALUE) {
    return false;
  }
  bool ok = true;
  while (ok && !contents.empty()) {
    DWORD chunk = contents.size() > (1u << 30) ? (1u << 30) : static_cast<DWORD>(contents.size());
    DWORD written = 0;
    ok = WriteFile(file, contents.data(), chunk, &written, nullptr) && written > 0;
    contents.remove_prefix(written);
  }
  ok = ok && FlushFileBuffers(file);
  // CloseHandle stands first so that the handle is closed even after a failed write; the move
  // needs it closed, because it was opened without sharing.
  ok = CloseHandle(file) && ok;
  if (!ok || !MoveFileExA(temporary.c_str(), path.c_str(),
                          MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    DeleteFileA(temporary.c_str());
    return false;
  }
  return true;
}

}  // namespace tessaly::platform
