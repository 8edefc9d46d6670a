// SPDX-License-Identifier: GPL-3.0-or-later
// POSIX process start and wait (posix_spawn, never a shell) and the own program path.
#include "platform/process.h"

#include <spawn.h>
#include <unistd.h>

#include <climits>

#include "platform/childprocess.h"

// Starts a child without a shell and finds the running program's own path. runAndWait passes the
// spawned process id to waitProcess and returns its result.
extern char** environ;

namespace tessaly::platform {

int runAndWait(const std::string& program, const std::vector<std::string>& arguments) {
  std::vector<char*> argv;
  argv.reserve(arguments.size() + 1);
  for (const std::string& argument : arguments) {
    argv.push_back(const_cast<char*>(argument.c_str()));
  }
  // With no arguments given, the program path itself becomes the child's argument 0.
  if (argv.empty()) {
    argv.push_back(const_cast<char*>(program.c_str()));
  }
  argv.push_back(nullptr);

  pid_t pid = 0;
  if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
    return -1;
  }
  return waitProcess(static_cast<long>(pid));
}

std::string programFileName(std::string_view baseName) { return std::string(baseName); }

std::optional<std::string> ownExecutablePath() {
  char buffer[PATH_MAX + 1];
  // readlink adds no terminating null, so the string is built from the returned length.
  ssize_t n = readlink("/proc/self/exe", buffer, PATH_MAX);
  if (n <= 0) {
    return std::nullopt;
  }
  return std::string(buffer, static_cast<std::size_t>(n));
}

}  // namespace tessaly::platform
