// SPDX-License-Identifier: GPL-3.0-or-later
// Checked printing of the summarizer program's output.
#include "summarizer/consoleoutput.h"

#include <cerrno>
#include <cstring>
#include <string>

namespace tessaly {
namespace {

// True when all of text reached stream and it was flushed; errno then tells why not.
bool writeAll(const std::string& text, std::FILE* stream) {
  errno = 0;
  if (!text.empty() && std::fwrite(text.data(), 1, text.size(), stream) != text.size()) {
    return false;
  }
  return std::fflush(stream) == 0 && std::ferror(stream) == 0;
}

}  // namespace

int printConsoleText(const ConsoleText& console, int exitCode, std::FILE* out, std::FILE* err) {
  // Messages first: they explain what follows on standard output.
  writeAll(console.standardError, err);
  if (writeAll(console.standardOutput, out)) return exitCode;
  // A stream that failed without saying why still failed.
  const int cause = errno != 0 ? errno : EIO;
  std::fprintf(err, "Tessaly-Preview: cannot write the summary: %s\n", std::strerror(cause));
  std::fflush(err);
  return exitCode != 0 ? exitCode : 1;
}

}  // namespace tessaly
