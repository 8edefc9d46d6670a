// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target: arbitrary bytes as the summarizer program's arguments (split at zero
// bytes) and as the raw command line of its Windows build.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "summarizer/commandline.h"
#include "summarizer/summaryoptions.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);

  // The raw command line: at most 20 arguments, argument 0 as given.
  const std::vector<std::string> split = tessaly::splitCommandLine(bytes, "prog");
  if (split.empty() || split.size() > tessaly::kMaxCommandLineArguments || split[0] != "prog") {
    std::abort();
  }

  // argv as a POSIX shell hands it over: the bytes cut at zero bytes.
  std::vector<std::string> arguments;
  std::size_t start = 0;
  while (start <= bytes.size()) {
    std::size_t end = bytes.find('\0', start);
    if (end == std::string::npos) end = bytes.size();
    arguments.push_back(bytes.substr(start, end - start));
    start = end + 1;
  }
  const bool withRoot = size > 0 && (data[0] & 1) != 0;
  auto lookup = [withRoot](const std::string&) -> std::optional<std::string> {
    if (withRoot) return std::string("/fuzz/root");
    return std::nullopt;
  };
  const std::vector<std::string>* lists[] = {&arguments, &split};
  for (const std::vector<std::string>* list : lists) {
    tessaly::SummaryOptions options;
    tessaly::ConsoleText console;
    const bool parsed = tessaly::parseSummaryOptions(*list, options, console, lookup);
    // A failed parse always prints the usage; a successful one prints nothing.
    if (parsed != console.standardOutput.empty()) std::abort();
    if (parsed && !console.standardError.empty()) std::abort();
    if (parsed && list->size() < 2) std::abort();
    if (withRoot && options.scratchOutput != "/fuzz/root/tmp/tescv.html") std::abort();
    if (options.sentences != 0 && options.percent != 0 && options.sentences != 3) std::abort();
  }
  return 0;
}
