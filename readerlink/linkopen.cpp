// SPDX-License-Identifier: GPL-3.0-or-later
// Opening the link target with the desktop's handler or the HTML browser, without a
// shell, and the error texts of a failed open.
#include "readerlink/linkopen.h"

#include <map>
#include <optional>

#include "platform/desktop.h"

namespace tessaly {

// Cuts the command first and splits what is left in a single pass. For example, "/opt/My
// Browser/run" -new "%1" -x becomes /opt/My Browser/run, -new and the target; the -x after the
// placeholder is lost.
std::vector<std::string> browserArguments(const std::string& command, const std::string& target) {
  std::string program = command;
  // The quoted form must be tried first. Cutting "%1" at its bare %1 would leave an open quotation
  // mark behind, which the loop below turns into an extra empty argument.
  for (const char* placeholder : {"\"%1\"", "%1", "%s"}) {
    std::string::size_type at = program.find(placeholder);
    if (at != std::string::npos) {
      program.erase(at);
      break;
    }
  }
  std::vector<std::string> arguments;
  std::string current;
  bool quoted = false;
  bool inArgument = false;
  for (char c : program) {
    if (c == '"') {
      quoted = !quoted;
      // A quotation mark alone begins an argument, so "" yields an empty one, while a run of
      // blanks yields none.
      inArgument = true;
    } else if ((c == ' ' || c == '\t') && !quoted) {
      if (inArgument) arguments.push_back(current);
      current.clear();
      inArgument = false;
    } else {
      current += c;
      inArgument = true;
    }
  }
  // No blank follows the last argument, so it is still pending here.
  if (inArgument) arguments.push_back(current);
  // Without this check the target would become the first argument and be started as a program.
  if (arguments.empty()) {
    return {};
  }
  // Added after the splitting, so blanks or quotation marks in the target cannot divide it.
  arguments.push_back(target);
  return arguments;
}

std::string openErrorMessage(int outcome) {
  // The keys are ShellExecute's error values, which end at 32; larger outcomes mean success.
  static const std::map<int, std::string> kTexts = {
      {0, "The operating system is out\nof memory or resources."},
      {2, "The specified file was not found."},
      {3, "The specified path was not found."},
      {5, "The operating system denied\naccess to the specified file."},
      {8, "There was not enough memory to complete the operation."},
      {11, "The .EXE file is invalid\n(non-Win32 .EXE or error in .EXE image)."},
      {26, "A sharing violation occurred. "},
      {27, "The filename association is\nincomplete or invalid."},
      {28, "The DDE transaction could not\nbe completed because the request timed out."},
      {29, "The DDE transaction failed."},
      {30, "The DDE transaction could not\nbe completed because other DDE transactions\nwere "
           "being processed."},
      {31, "There is no application associated\nwith the given filename extension."},
      {32, "The specified dynamic-link library was not found."},
  };
  auto known = kTexts.find(outcome);
  std::string text = known != kTexts.end()
                         ? known->second
                         : "Unknown Error (" + std::to_string(outcome) + ") occurred.";
  return "Unable to open hyperlink:\n\n" + text;
}

LinkOpenOperations platformLinkOpenOperations() {
  LinkOpenOperations operations;
  operations.openWithDesktop = [](const std::string& target) {
    return platform::openWithDesktopHandler(target);
  };
  operations.htmlBrowserCommand = [](std::string& command) {
    // `command` is written only when a browser is registered.
    std::optional<std::string> registered = platform::htmlBrowserCommand();
    if (!registered) return false;
    command = *registered;
    return true;
  };
  operations.startProgram = [](const std::vector<std::string>& arguments) {
    return platform::startDetached(arguments);
  };
  return operations;
}

int openLinkTarget(const std::string& target, const LinkOpenOperations& operations) {
  int outcome = operations.openWithDesktop(target);
  if (outcome > 32) {
    return outcome;
  }
  std::string command;
  if (!operations.htmlBrowserCommand(command)) {
    // With no browser to try, the desktop's error is the one to report.
    return outcome;
  }
  std::vector<std::string> arguments = browserArguments(command, target);
  if (arguments.empty()) {
    return outcome;
  }
  // From here the browser's outcome replaces the desktop's: 31 followed by 2 returns 2.
  return operations.startProgram(arguments);
}

}  // namespace tessaly
