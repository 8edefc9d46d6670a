// SPDX-License-Identifier: GPL-3.0-or-later
// POSIX child start with captured output: posix_spawn with standard output and error
// redirected to unlinked temporary files, read back after the child ended.
#include "platform/testsupport/capture.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

// Runs a child to its end and hands back its exit status and its output. The two output streams go
// to temporary files rather than pipes, so the parent can wait first and read afterwards without
// the child blocking on a full pipe. Helpers prepare the changed copy of the environment and the
// null-terminated pointer arrays that posix_spawn takes. Those arrays point into string vectors,
// which have to stay alive and unchanged until the child is started.
extern char** environ;

namespace tessaly::platform {
namespace {

// An anonymous temporary file: created, unlinked at once, kept open.
int anonymousFile() {
  const char* folder = std::getenv("TMPDIR");
  std::string pattern = std::string(folder != nullptr && *folder != '\0' ? folder : "/tmp") +
                        "/tessaly-capture-XXXXXX";
  // mkstemp writes the chosen name over the X characters, so it needs a writable buffer with its
  // own terminating zero.
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  const int descriptor = mkstemp(name.data());
  // The file lives on until its last descriptor is closed, so no name is left behind even if the
  // test program dies.
  if (descriptor >= 0) unlink(name.data());
  return descriptor;
}

std::string readFromStart(int descriptor) {
  std::string text;
  // The child wrote through a duplicate that shares this descriptor's offset, which now stands at
  // the end of the output.
  if (lseek(descriptor, 0, SEEK_SET) < 0) return text;
  char chunk[4096];
  for (;;) {
    const ssize_t count = read(descriptor, chunk, sizeof chunk);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) break;
    text.append(chunk, static_cast<std::size_t>(count));
  }
  return text;
}

std::vector<std::string> changedEnvironment(const std::vector<std::string>& changes) {
  std::vector<std::string> entries;
  for (char** entry = environ; *entry != nullptr; ++entry) entries.emplace_back(*entry);
  for (const std::string& change : changes) {
    const std::string::size_type equals = change.find('=');
    // The name keeps its "=", so a change to "PATH=" does not hit an entry such as "PATHS=x".
    const std::string name = change.substr(0, equals == std::string::npos ? change.size() : equals + 1);
    bool replaced = false;
    for (std::string& entry : entries) {
      if (entry.compare(0, name.size(), name) == 0) {
        entry = change;
        replaced = true;
      }
    }
    if (!replaced) entries.push_back(change);
  }
  return entries;
}

// The pointers lead into the strings' own buffers: adding to or changing `texts` afterwards can
// leave them dangling.
std::vector<char*> pointersTo(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (std::string& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

}  // namespace

std::optional<CapturedRun> runAndCapture(const std::string& program,
                                         const std::vector<std::string>& arguments,
                                         const std::vector<std::string>& environmentChanges) {
  std::vector<std::string> argumentTexts = arguments;
  // The child expects its argument 0, so the program's path stands in when no arguments are given.
  if (argumentTexts.empty()) argumentTexts.push_back(program);
  std::vector<std::string> environmentTexts = changedEnvironment(environmentChanges);
  std::vector<char*> argv = pointersTo(argumentTexts);
  std::vector<char*> envp = pointersTo(environmentTexts);

  const int outputFile = anonymousFile();
  const int errorFile = anonymousFile();
  std::optional<CapturedRun> result;
  posix_spawn_file_actions_t actions;
  if (outputFile >= 0 && errorFile >= 0 && posix_spawn_file_actions_init(&actions) == 0) {
    // These actions take effect in the child only; this process keeps its own standard streams.
    posix_spawn_file_actions_adddup2(&actions, outputFile, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, errorFile, STDERR_FILENO);
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data()) == 0) {
      int status = 0;
      pid_t waited;
      // A signal handled here can interrupt the wait; giving up then would leave the child running
      // and its output incomplete.
      while ((waited = waitpid(pid, &status, 0)) < 0 && errno == EINTR) {
      }
      CapturedRun run;
      if (waited >= 0 && WIFEXITED(status)) run.status = WEXITSTATUS(status);
      // A child ended by signal 9 gives 137. If the wait itself failed, the status stays -1.
      if (waited >= 0 && WIFSIGNALED(status)) run.status = 128 + WTERMSIG(status);
      run.standardOutput = readFromStart(outputFile);
      run.standardError = readFromStart(errorFile);
      result = std::move(run);
    }
    posix_spawn_file_actions_destroy(&actions);
  }
  // Reached on success and failure alike; either file may have failed to open on its own.
  if (outputFile >= 0) close(outputFile);
  if (errorFile >= 0) close(errorFile);
  return result;
}

}  // namespace tessaly::platform
