// SPDX-License-Identifier: GPL-3.0-or-later
// POSIX file and folder operations.
#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace tessaly::platform {

// Wraps system calls on paths and tells failure by false, nullptr or nullopt; stat follows
// symbolic links, so the checks here describe a link's target, and a dangling link counts as
// missing.
char pathSeparator() { return '/'; }

bool isPathSeparator(char c) { return c == '/'; }

bool deleteFile(const std::string& path) {
  return unlink(path.c_str()) == 0 || errno == ENOENT;
}

bool isDirectory(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool pathExists(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0;
}

std::FILE* openRegularFileForRead(const std::string& path) {
  // O_NONBLOCK so that a FIFO without a writer cannot hang the open; it is cleared again
  // once fstat has shown a regular file.
  int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    return nullptr;
  }
  struct stat info {};
  // Checking the open descriptor, not the path, ensures that the file tested is the one that gets
  // read.
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    close(fd);
    return nullptr;
  }
  int flags = fcntl(fd, F_GETFL);
  if (flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    close(fd);
    return nullptr;
  }
  std::FILE* file = fdopen(fd, "rb");
  if (file == nullptr) {
    // The stream owns the descriptor only if fdopen succeeds; from then on the caller's fclose
    // closes both.
    close(fd);
  }
  return file;
}

bool createDirectory(const std::string& path) {
  // mkdir also fails on an existing path, which counts as success only if it is a folder.
  return mkdir(path.c_str(), 0777) == 0 || isDirectory(path);
}

bool removeEmptyFolder(const std::string& path) { return rmdir(path.c_str()) == 0; }

std::optional<FileIdentity> fileIdentity(const std::string& path) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
    return std::nullopt;
  }
  FileIdentity identity;
  identity.size = static_cast<std::uint64_t>(info.st_size);
  // Widened first so the product is 64-bit: 2 s and 5 ns give 2000000005.
  identity.modifiedNs =
      static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
  return identity;
}

}  // namespace tessaly::platform
