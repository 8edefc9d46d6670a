// POSIX file and folder operations.
#include "platform/files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace tessaly::platform {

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

bool createDirectory(const std::string& path) {
  return mkdir(path.c_str(), 0777) == 0 || isDirectory(path);
}

}  // namespace tessaly::platform
