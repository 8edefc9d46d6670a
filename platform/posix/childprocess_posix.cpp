// SPDX-License-Identifier: GPL-3.0-or-later
// POSIX child processes without waiting: posix_spawn, kill, waitpid.
#include "platform/childprocess.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>

// Starts programs without waiting for them and hands out their pids, by which callers signal a
// child and later collect its status, once, through waitProcess; until then an ended child stays a
// zombie.
extern char** environ;

namespace tessaly::platform {

long startProcess(const std::string& program, const std::vector<std::string>& arguments) {
  std::vector<char*> argv;
  for (const std::string& argument : arguments) {
    argv.push_back(const_cast<char*>(argument.c_str()));
  }
  if (argv.empty()) {
    argv.push_back(const_cast<char*>(program.c_str()));
  }
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
    return -1;
  }
  return static_cast<long>(pid);
}

bool killProcess(long processId) {
  // The check comes first because kill reads 0 as the caller's process group and -1 as every
  // process it may signal.
  return processId > 0 && kill(static_cast<pid_t>(processId), SIGKILL) == 0;
}

bool interruptProcess(long processId, bool terminate) {
  return processId > 0 && kill(static_cast<pid_t>(processId), terminate ? SIGTERM : SIGINT) == 0;
}

int waitProcess(long processId) {
  if (processId <= 0) {
    return -1;
  }
  int status = 0;
  while (waitpid(static_cast<pid_t>(processId), &status, 0) < 0) {
    if (errno != EINTR) {
      return -1;
    }
  }
  if (WIFEXITED(status)) {
    return WEXITSTATUS(status);
  }
  if (WIFSIGNALED(status)) {
    // SIGKILL is 9, so a killed child gives 137.
    return 128 + WTERMSIG(status);
  }
  return -1;
}

}  // namespace tessaly::platform
