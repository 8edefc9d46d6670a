// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target for the context-menu extensions' decisions and command lines: any path
// and install root; checks that a built line keeps the selected path inside its quotes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "shellext/menulogic.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string input(reinterpret_cast<const char*>(data), size);
  std::size_t split = input.find('\0');
  std::string root = split == std::string::npos ? std::string() : input.substr(0, split);
  std::string path = split == std::string::npos ? input : input.substr(split + 1);

  tessaly::ChooseMenuItem(tessaly::finderMenuRules(), path, size % 2 == 0);
  tessaly::ChooseMenuItem(tessaly::summarizeMenuRules(), path, true);
  tessaly::InstallRootFromModulePath(path);
  if (std::optional<std::string> line = tessaly::BuildFinderCommandLine(root, path)) {
    // Exactly the four quotes of the two options: no path can add one of its own.
    std::size_t quotes = 0;
    for (char c : *line) quotes += c == '"';
    if (quotes != 4 || line->size() >= tessaly::kCommandLineSize) std::abort();
  }
  if (std::optional<std::string> line = tessaly::BuildViewerCommandLine(root, path)) {
    std::size_t quotes = 0;
    for (char c : *line) quotes += c == '"';
    if (quotes != 4 || line->size() >= tessaly::kCommandLineSize) std::abort();
  }
  return 0;
}
