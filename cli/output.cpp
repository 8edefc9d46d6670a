// SPDX-License-Identifier: GPL-3.0-or-later
// Checked writes to standard output: the first failure's cause is kept for the message.
#include "cli/output.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace tessaly::cli {
namespace {

// errno of the first failed write; 0 while all went well. The commands are
// single-threaded.
int firstFailure = 0;

void noteFailure() {
  // A stream that failed without saying why still failed.
  firstFailure = errno != 0 ? errno : EIO;
}

}  // namespace

bool writeOutput(std::string_view text) {
  if (firstFailure != 0) return false;
  errno = 0;
  if (!text.empty() && std::fwrite(text.data(), 1, text.size(), stdout) != text.size()) {
    noteFailure();
    return false;
  }
  return true;
}

bool printOutput(const char* format, ...) {
  if (firstFailure != 0) return false;
  std::va_list arguments;
  va_start(arguments, format);
  errno = 0;
  const int written = std::vprintf(format, arguments);
  va_end(arguments);
  if (written < 0) {
    noteFailure();
    return false;
  }
  return true;
}

int finishOutput(const char* command, int exitCode) {
  errno = 0;
  // Also catches writes that bypassed the functions above (usage texts).
  if (firstFailure == 0 && (std::fflush(stdout) != 0 || std::ferror(stdout) != 0)) {
    noteFailure();
  }
  if (firstFailure == 0) return exitCode;
  std::fprintf(stderr, "tessaly %s: cannot write the output: %s\n", command,
               std::strerror(firstFailure));
  return exitCode != 0 ? exitCode : 1;
}

}  // namespace tessaly::cli
