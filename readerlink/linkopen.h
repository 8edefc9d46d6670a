// SPDX-License-Identifier: GPL-3.0-or-later
// Opening the reader link's target: the desktop's handler first, the registered HTML
// browser as the fallback, and the texts that explain a failed open.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace tessaly {

// The argument list that runs the HTML browser `command` for `target`: the command is
// cut at its "\"%1\"" placeholder (else "%1", else "%s") and split at blanks (quotation
// marks group), and the target is appended as one more argument. Empty when the
// command holds no program.
std::vector<std::string> browserArguments(const std::string& command, const std::string& target);

// "Unable to open hyperlink:\n\n" and the text for `outcome`, a failed open's error
// number (unknown numbers give "Unknown Error (<n>) occurred.").
std::string openErrorMessage(int outcome);

// The operations opening uses; tests replace them.
struct LinkOpenOperations {
  std::function<int(const std::string& target)> openWithDesktop;
  std::function<bool(std::string& command)> htmlBrowserCommand;  // false: none registered
  std::function<int(const std::vector<std::string>& arguments)> startProgram;
};

// The platform's operations (xdg-open, $BROWSER or x-www-browser, detached start).
LinkOpenOperations platformLinkOpenOperations();

// Opens `target`: the desktop's handler, and when that fails the HTML browser. Returns
// the outcome: greater than 32 on success, else the error number to report.
int openLinkTarget(const std::string& target, const LinkOpenOperations& operations);

}  // namespace tessaly
