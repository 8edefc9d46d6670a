// SPDX-License-Identifier: GPL-3.0-or-later
// POSIX exclusive file creation and process id for scratch files.
#include "platform/scratchfile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace tessaly::platform {

NewFileResult createNewFile(const std::string& path, std::string& reason) {
  // Only the owner reads a scratch file: it holds a document's text.
  int handle = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (handle < 0) {
    if (errno == EEXIST) return NewFileResult::Exists;
    reason = std::strerror(errno);
    return NewFileResult::Failed;
  }
  close(handle);
  return NewFileResult::Created;
}

unsigned long currentProcessId() { return static_cast<unsigned long>(getpid()); }

}  // namespace tessaly::platform
