// SPDX-License-Identifier: GPL-3.0-or-later
// Runs command lines of several contenders in turn and totals their wall times, so a
// script can compare programs on the same documents in one run with little overhead of
// its own (posix_spawn through the platform layer instead of a shell's fork).
//   tessaly-summarizer-bench ROUNDS COMMANDS
// COMMANDS holds one command per line: contender name, program, arguments, separated by
// tabs. The lines run in file order, ROUNDS times; the children's standard output goes
// to /dev/null. Prints "<name> seconds=<total> runs=<count> failures=<count>" per
// contender on standard error.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/process.h"

namespace {

struct Command {
  std::string contender;
  std::string program;
  std::vector<std::string> arguments;  // argument 0 included
};

struct Total {
  double seconds = 0;
  int runs = 0;
  int failures = 0;
};

std::vector<Command> readCommands(const std::string& path) {
  std::vector<Command> commands;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    std::vector<std::string> fields;
    std::stringstream stream(line);
    std::string field;
    while (std::getline(stream, field, '\t')) fields.push_back(field);
    if (fields.size() < 2) continue;
    Command command{fields[0], fields[1], {}};
    command.arguments.assign(fields.begin() + 1, fields.end());
    commands.push_back(std::move(command));
  }
  return commands;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: tessaly-summarizer-bench ROUNDS COMMANDS\n";
    return 2;
  }
  const int rounds = std::atoi(argv[1]);
  const std::vector<Command> commands = readCommands(argv[2]);
  // Children inherit standard output: their summaries are not part of the measurement.
  if (std::freopen("/dev/null", "w", stdout) == nullptr) return 1;

  std::map<std::string, Total> totals;
  std::vector<std::string> order;
  for (int round = 0; round < rounds; ++round) {
    for (const Command& command : commands) {
      if (totals.find(command.contender) == totals.end()) order.push_back(command.contender);
      Total& total = totals[command.contender];
      const auto start = std::chrono::steady_clock::now();
      const int status = tessaly::platform::runAndWait(command.program, command.arguments);
      total.seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      ++total.runs;
      if (status != 0) ++total.failures;
    }
  }
  for (const std::string& name : order) {
    const Total& total = totals[name];
    std::fprintf(stderr, "%s seconds=%.4f runs=%d failures=%d\n", name.c_str(), total.seconds,
                 total.runs, total.failures);
  }
  return 0;
}
