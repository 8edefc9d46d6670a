// SPDX-License-Identifier: GPL-3.0-or-later
// `tessaly desktop`: installs the file-manager actions for the user, removes them again,
// and runs one of them for a path (the entry point of Nemo's actions).
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "cli/command.h"
#include "desktop/install.h"
#include "desktop/launch.h"
#include "platform/desktop.h"
#include "platform/process.h"

namespace tessaly::cli {
namespace {

// Dispatches the words after `tessaly desktop` to one of three actions and turns each outcome into
// an exit code. A static registration object at the end ties the name "desktop" to the dispatcher,
// which passes the whole argument vector on, so index 0 is still the subcommand and the length
// checks count it. Exit code 0 means done, 1 means the operation failed or did not apply, and 2
// means the command line was wrong.
constexpr const char* kUsage =
    "usage: tessaly desktop install [--programs FOLDER]\n"
    "       tessaly desktop uninstall\n"
    "       tessaly desktop run ACTION PATH-OR-FILE-URI\n"
    "\n"
    "install    puts \"Tessaly KinIndex\", \"Tessaly Kinfold\" and \"Tessaly Summarize\" into\n"
    "           the context menus of Dolphin, Nemo and Caja (files below XDG_DATA_HOME)\n"
    "           and of Thunar (merged into XDG_CONFIG_HOME/Thunar/uca.xml, the earlier\n"
    "           file kept as uca.xml.tessaly-backup). The programs are taken from FOLDER,\n"
    "           default the folder of this program; one not found there is looked up in\n"
    "           PATH when the action runs. GNOME Files uses its extension instead.\n"
    "uninstall  removes those files and only our entries of uca.xml.\n"
    "run        starts ACTION (tessaly-kinindex, tessaly-kinfold, tessaly-summarize)\n"
    "           for a path if the menu rules offer it there.\n";

// Gives an empty string when the executable's path is unknown; joining "tessaly" to that yields
// the bare name instead of an absolute path.
std::string ownProgramFolder() {
  std::optional<std::string> own = platform::ownExecutablePath();
  return own ? std::filesystem::path(*own).parent_path().string() : std::string();
}

// The verb describes only the changed paths; merged ones are reported as updated for both install
// and uninstall. Paths are printed even when errors follow, so a partly completed operation shows
// what it touched and still returns 1.
int printReport(const desktop::InstallReport& report, const char* verb) {
  for (const std::string& path : report.changed) std::printf("%s %s\n", verb, path.c_str());
  for (const std::string& path : report.merged) std::printf("updated %s\n", path.c_str());
  for (const std::string& error : report.errors) {
    std::fprintf(stderr, "tessaly desktop: %s\n", error.c_str());
  }
  return report.ok() ? 0 : 1;
}

int install(const std::vector<std::string>& arguments) {
  std::string folder = ownProgramFolder();
  if (arguments.size() == 3 && arguments[1] == "--programs") {
    // Made absolute so the result no longer depends on the current directory: `--programs ../bin`
    // typed in /home/u/src becomes /home/u/bin. The normalization is purely textual and does not
    // resolve symbolic links.
    folder = std::filesystem::absolute(arguments[2]).lexically_normal().string();
  } else if (arguments.size() != 1) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  desktop::ActionPrograms programs;
  programs.kinfold = desktop::actionProgram(MenuItem::kFind, folder);
  programs.summary = desktop::actionProgram(MenuItem::kSummarize, folder);
  // Taken from this program's own folder even when --programs names another one.
  programs.tessaly = (std::filesystem::path(ownProgramFolder()) / "tessaly").string();
  std::filesystem::path icon = std::filesystem::path(folder) / "kinfold.png";
  std::error_code error;
  // The error_code overload does not throw on a file system error; the icon then simply stays
  // unset.
  if (std::filesystem::exists(icon, error)) programs.icon = icon.string();
  return printReport(desktop::installActions(desktop::userFoldersFromEnvironment(), programs),
                     "wrote");
}

int run(const std::vector<std::string>& arguments) {
  if (arguments.size() != 3) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  desktop::RunResult result = desktop::runAction(
      arguments[1], arguments[2], ownProgramFolder(),
      [](const std::vector<std::string>& argv) {
        // Reduces the platform's result code to the yes or no that runAction takes from its
        // starter.
        return platform::startDetached(argv) == platform::kOpenSucceeded;
      });
  switch (result) {
    case desktop::RunResult::kStarted:
      return 0;
    case desktop::RunResult::kUnknownAction:
      std::fprintf(stderr, "tessaly desktop: unknown action '%s'\n", arguments[1].c_str());
      return 2;
    case desktop::RunResult::kNotLocal:
      std::fprintf(stderr, "tessaly desktop: not a local file: %s\n", arguments[2].c_str());
      return 1;
    case desktop::RunResult::kNotOffered:
      std::fprintf(stderr, "tessaly desktop: %s does not apply to %s\n", arguments[1].c_str(),
                   arguments[2].c_str());
      return 1;
    case desktop::RunResult::kStartFailed:
      std::fprintf(stderr, "tessaly desktop: could not start the program for %s\n",
                   arguments[1].c_str());
      return 1;
  }
  // Reached only if the result matches none of the cases above.
  return 1;
}

int runDesktop(const std::vector<std::string>& arguments) {
  if (arguments.empty() || arguments[0] == "--help" || arguments[0] == "-h") {
    // Requested help goes to standard output with code 0, while a missing subcommand is misuse:
    // standard error and code 2.
    std::fputs(kUsage, arguments.empty() ? stderr : stdout);
    return arguments.empty() ? 2 : 0;
  }
  if (arguments[0] == "install") return install(arguments);
  // With extra words this test fails and control falls through to the usage text; install and run
  // check their own counts.
  if (arguments[0] == "uninstall" && arguments.size() == 1) {
    return printReport(desktop::uninstallActions(desktop::userFoldersFromEnvironment()),
                       "removed");
  }
  if (arguments[0] == "run") return run(arguments);
  std::fputs(kUsage, stderr);
  return 2;
}

const CommandRegistration kRegistration{
    {"desktop", "file-manager context menus: install, uninstall, run", runDesktop}};

}  // namespace
}  // namespace tessaly::cli
