// SPDX-License-Identifier: GPL-3.0-or-later
// Subcommands of the `tessaly` command line. Each cmd_*.cpp registers its own command
// with a static CommandRegistration, so adding a command touches no shared file.
#pragma once

#include <string>
#include <vector>

namespace tessaly::cli {

struct Command {
  std::string name;     // first word after "tessaly", e.g. "extract"
  std::string summary;  // one line for the overview of `tessaly --help`
  // Runs the command on the words after its name; returns the process exit code.
  int (*run)(const std::vector<std::string>& arguments);
};

// All registered commands, in registration order.
std::vector<Command>& commandRegistry();

struct CommandRegistration {
  explicit CommandRegistration(Command command) {
    commandRegistry().push_back(std::move(command));
  }
};

}  // namespace tessaly::cli
