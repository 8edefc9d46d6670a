// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop session: opening an address with the desktop's handler or the registered
// HTML browser, and whether the program runs with the administrator's rights.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tessaly::platform {

// Outcome scale of the shell's "open": greater than 32 is success; smaller numbers are
// error numbers (2 no handler program found, 3 path not found, 31 no application
// associated with the address's type, others as the handler reports them).
inline constexpr int kOpenSucceeded = 33;
inline constexpr int kOpenNoProgram = 2;
inline constexpr int kOpenNoAssociation = 31;

// Asks the desktop's handler (xdg-open here) to open `target`, an address or a path,
// and waits for the handler to hand it over. The target is one argument, never shell
// text. Returns an outcome of the scale above.
int openWithDesktopHandler(const std::string& target);

// The command of the registered HTML browser as one line (program, then arguments,
// possibly a "%1" or "%s" placeholder), or none. Here: $BROWSER when set, else the
// system's x-www-browser when it exists.
std::optional<std::string> htmlBrowserCommand();

// Starts `arguments` (arguments[0] is the program: a path, or a name looked up in the
// PATH folders) without a shell and without waiting; the child is reaped in the
// background. Returns kOpenSucceeded when it started, else kOpenNoProgram.
int startDetached(const std::vector<std::string>& arguments);

// The full path of `name` in the PATH folders (a name holding a '/' is taken as a path),
// or none when there is no executable file of that name.
std::optional<std::string> findProgram(const std::string& name);

// True when the program runs as the superuser (root here).
bool runningAsSuperuser();

}  // namespace tessaly::platform
