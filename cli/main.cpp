// SPDX-License-Identifier: GPL-3.0-or-later
// Entry of the `tessaly` command line: dispatches the first word to its subcommand.
#include <algorithm>
#include <cstdio>

#include "cli/command.h"
#include "cli/output.h"

namespace tessaly::cli {

// The list is created on the first call, so code that adds commands during static initialisation
// can use it before main runs, whatever order the files initialise in. Callers share this one list
// by reference, and main searches it by exact name.
std::vector<Command>& commandRegistry() {
  static std::vector<Command> commands;
  return commands;
}

}  // namespace tessaly::cli

namespace {

void printOverview(std::FILE* stream) {
  std::fprintf(stream, "usage: tessaly COMMAND [ARGUMENTS]\n\ncommands:\n");
  // A copy, so sorting by name for display leaves the registry's own order alone.
  auto commands = tessaly::cli::commandRegistry();
  std::sort(commands.begin(), commands.end(),
            [](const auto& a, const auto& b) { return a.name < b.name; });
  for (const auto& command : commands) {
    std::fprintf(stream, "  %-10s %s\n", command.name.c_str(), command.summary.c_str());
  }
  std::fprintf(stream,
               "\n'tessaly COMMAND --help' describes one command; 'tessaly --version' shows "
               "the version.\n");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    // Without a command the overview goes to standard error with status 2; asked for, it goes to
    // standard output and is checked by finishOutput.
    printOverview(stderr);
    return 2;
  }
  std::string name = argv[1];
  if (name == "--help" || name == "-h" || name == "help") {
    printOverview(stdout);
    return tessaly::cli::finishOutput("help", 0);
  }
  if (name == "--version") {
    std::printf("tessaly (Tessaly) %s\n", TESSALY_VERSION);
    return tessaly::cli::finishOutput("--version", 0);
  }
  for (const auto& command : tessaly::cli::commandRegistry()) {
    // The command gets only the words after its name: "tessaly list" passes an empty vector, since
    // argv + 2 equals argv + argc.
    if (command.name == name) {
      // Whatever the command printed must have reached standard output.
      const int exitCode = command.run(std::vector<std::string>(argv + 2, argv + argc));
      return tessaly::cli::finishOutput(command.name.c_str(), exitCode);
    }
  }
  std::fprintf(stderr, "tessaly: unknown command '%s'\n\n", name.c_str());
  printOverview(stderr);
  return 2;
}
