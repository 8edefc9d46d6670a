// SPDX-License-Identifier: GPL-3.0-or-later
// Windows child start with captured output: CreateProcess with standard output and error
// redirected to temporary files that are read back after the child ended.
#include "platform/testsupport/capture.h"

#include <windows.h>

#include <cstring>

#include "platform/argquote.h"

namespace tessaly::platform {
namespace {

// A temporary file that the child may inherit and that goes away when closed.
HANDLE temporaryFile() {
  char folder[MAX_PATH + 1];
  char name[MAX_PATH + 1];
  // With 0 as its number, GetTempFileNameA picks an unused name and creates the file to reserve
  // it, which is why the open below uses CREATE_ALWAYS and not CREATE_NEW.
  if (GetTempPathA(sizeof folder, folder) == 0 || GetTempFileNameA(folder, "tes", 0, name) == 0) {
    return INVALID_HANDLE_VALUE;
  }
  // TRUE marks the handle as inheritable; without it the child could not write to the file.
  SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  return CreateFileA(name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE |
                     FILE_SHARE_DELETE, &inherit, CREATE_ALWAYS,
                     FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
}

std::string readFromStart(HANDLE file) {
  std::string text;
  // The child's inherited handle shares the file position with this one, so reading would
  // otherwise start at the end of the output.
  if (SetFilePointer(file, 0, nullptr, FILE_BEGIN) == INVALID_SET_FILE_POINTER) {
    return text;
  }
  char chunk[4096];
  DWORD count = 0;
  // A successful read of zero bytes is the end of the file.
  while (ReadFile(file, chunk, sizeof chunk, &count, nullptr) && count > 0) {
    text.append(chunk, count);
  }
  return text;
}

// The environment block of this process with the changes applied: "NAME=value\0...\0".
std::string changedEnvironment(const std::vector<std::string>& changes) {
  std::vector<std::string> entries;
  if (char* block = GetEnvironmentStringsA()) {
    // The block is a row of zero-terminated strings closed by an empty one, so each step skips the
    // text and its zero.
    for (const char* entry = block; *entry != '\0'; entry += std::strlen(entry) + 1) {
      entries.emplace_back(entry);
    }
    FreeEnvironmentStringsA(block);
  }
  for (const std::string& change : changes) {
    const std::string::size_type equals = change.find('=');
    const std::string name =
        change.substr(0, equals == std::string::npos ? change.size() : equals + 1);
    bool replaced = false;
    for (std::string& entry : entries) {
      // Windows variable names ignore case, so a change to "Path=" replaces an entry "PATH=...".
      // The "=" is part of the comparison and keeps "TEMP=" from matching "TEMPDIR=".
      if (_strnicmp(entry.c_str(), name.c_str(), name.size()) == 0) {
        entry = change;
        replaced = true;
      }
    }
    if (!replaced) {
      entries.push_back(change);
    }
  }
  std::string block;
  for (const std::string& entry : entries) {
    block += entry;
    block += '\0';
  }
  // The extra zero ends the block: A=1 and B=2 become "A=1\0B=2\0\0".
  block += '\0';
  return block;
}

}  // namespace

std::optional<CapturedRun> runAndCapture(const std::string& program,
                                         const std::vector<std::string>& arguments,
                                         const std::vector<std::string>& environmentChanges) {
  // Windows passes a child one command line, not an array, so the arguments are joined first. If
  // that yields nothing, the function returns before it has any handle to close.
  std::optional<std::string> line =
      joinWindowsCommandLine(arguments.empty() ? std::vector<std::string>{program} : arguments);
  if (!line) {
    return std::nullopt;
  }
  std::string environment = changedEnvironment(environmentChanges);
  HANDLE output = temporaryFile();
  HANDLE error = temporaryFile();
  std::optional<CapturedRun> result;
  if (output != INVALID_HANDLE_VALUE && error != INVALID_HANDLE_VALUE) {
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    // STARTF_USESTDHANDLES covers all three streams, so the input handle has to be named although
    // it is not redirected.
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = output;
    startup.hStdError = error;
    PROCESS_INFORMATION process{};
    // The TRUE argument lets inheritable handles pass to the child; without it the two output
    // handles would mean nothing there.
    if (CreateProcessA(program.c_str(), line->data(), nullptr, nullptr, TRUE, 0,
                       environment.data(), nullptr, &startup, &process)) {
      // Waiting before reading cannot deadlock, as a file, unlike a pipe, does not fill up and
      // stall the child.
      WaitForSingleObject(process.hProcess, INFINITE);
      DWORD status = 0;
      CapturedRun run;
      if (GetExitCodeProcess(process.hProcess, &status)) {
        // Keeps the low byte, so the status fits 0 to 255: an exit code of -1 gives 255.
        run.status = static_cast<int>(status & 0xFF);
      }
      CloseHandle(process.hThread);
      CloseHandle(process.hProcess);
      run.standardOutput = readFromStart(output);
      run.standardError = readFromStart(error);
      result = std::move(run);
    }
  }
  // Closing the last handle also deletes the file, because it was opened with
  // FILE_FLAG_DELETE_ON_CLOSE.
  if (output != INVALID_HANDLE_VALUE) CloseHandle(output);
  if (error != INVALID_HANDLE_VALUE) CloseHandle(error);
  return result;
}

}  // namespace tessaly::platform
