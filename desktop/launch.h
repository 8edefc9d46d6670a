// SPDX-License-Identifier: GPL-3.0-or-later
// Starting an action's program for a selected path: where the program lies, and the
// last check that the path really gets that item before anything starts.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "shellext/menulogic.h"

namespace tessaly::desktop {

// The action's program: `programFolder`/<name> when that file exists, else the bare
// name, which the starter looks up in PATH.
std::string actionProgram(MenuItem item, const std::string& programFolder);

// The item of the action with `id` ("tessaly-kinindex", ...), or kNone.
MenuItem itemForActionId(std::string_view id);

// Starts an argument vector without a shell and without waiting; returns true when it
// started. platform::startDetached in the program, a recorder in tests.
using ProgramStarter = std::function<bool(const std::vector<std::string>&)>;

enum class RunResult {
  kStarted,
  kUnknownAction,  // no action has that id
  kNotLocal,       // a URI that names no local file
  kNotOffered,     // the path does not get that item (a folder for "find", ...)
  kStartFailed,
};

// Runs the action `actionId` for `uriOrPath` (a file URI or an absolute path): decodes
// it, looks at the path on disk, checks that the menu rules offer the item for it and
// starts the program from `programFolder` with the item's argument vector.
RunResult runAction(std::string_view actionId, std::string_view uriOrPath,
                    const std::string& programFolder, const ProgramStarter& start);

}  // namespace tessaly::desktop
