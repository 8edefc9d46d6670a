// SPDX-License-Identifier: GPL-3.0-or-later
// Windows child processes without waiting: CreateProcess with a quoted command line;
// the process handles are kept here by process id until the child is waited for.
#include "platform/childprocess.h"

#include <windows.h>

#include <map>
#include <mutex>

#include "platform/argquote.h"

namespace tessaly::platform {
namespace {

std::mutex handlesLock;
std::map<long, HANDLE>& handles() {
  static std::map<long, HANDLE> byId;
  return byId;
}

HANDLE handleOf(long processId) {
  std::lock_guard<std::mutex> guard(handlesLock);
  auto found = handles().find(processId);
  return found == handles().end() ? nullptr : found->second;
}

}  // namespace

long startProcess(const std::string& program, const std::vector<std::string>& arguments) {
  std::optional<std::string> line =
      joinWindowsCommandLine(arguments.empty() ? std::vector<std::string>{program} : arguments);
  if (!line) {
    return -1;
  }
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessA(program.c_str(), line->data(), nullptr, nullptr, FALSE, 0, nullptr,
                      nullptr, &startup, &process)) {
    return -1;
  }
  CloseHandle(process.hThread);
  std::lock_guard<std::mutex> guard(handlesLock);
  handles()[static_cast<long>(process.dwProcessId)] = process.hProcess;
  return static_cast<long>(process.dwProcessId);
}

bool killProcess(long processId) {
  HANDLE process = handleOf(processId);
  return process != nullptr && TerminateProcess(process, 137);
}

bool interruptProcess(long /*processId*/, bool /*terminate*/) {
  // A console control event reaches a whole console group, not one child.
  return false;
}

int waitProcess(long processId) {
  HANDLE process = nullptr;
  {
    std::lock_guard<std::mutex> guard(handlesLock);
    auto found = handles().find(processId);
    if (found == handles().end()) {
      return -1;
    }
    process = found->second;
    handles().erase(found);
  }
  DWORD status = 0;
  bool ok = WaitForSingleObject(process, INFINITE) == WAIT_OBJECT_0 &&
            GetExitCodeProcess(process, &status);
  CloseHandle(process);
  return ok ? static_cast<int>(status & 0xFF) : -1;
}

}  // namespace tessaly::platform
