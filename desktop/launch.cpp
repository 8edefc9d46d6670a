// SPDX-License-Identifier: GPL-3.0-or-later
// The launcher behind "tessaly desktop run": URI to path, the item check, the start.
#include "desktop/launch.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "desktop/actions.h"
#include "desktop/execline.h"

namespace tessaly::desktop {

// Takes an action id and a URI or path, and starts the matching program only if the menu rules
// give that path the item. runAction stops at the first check that fails, each with its own
// result. The process start itself is left to the caller's starter.
std::string actionProgram(MenuItem item, const std::string& programFolder) {
  std::string name(actionFor(item).program);
  if (!programFolder.empty()) {
    std::filesystem::path candidate = std::filesystem::path(programFolder) / name;
    std::error_code error;
    // With an error_code this returns false instead of throwing, so a missing or unreachable
    // candidate falls through to the bare name.
    if (std::filesystem::is_regular_file(candidate, error)) {
      return candidate.string();
    }
  }
  return name;
}

MenuItem itemForActionId(std::string_view id) {
  for (const ActionSpec& action : allActions()) {
    if (action.id == id) return action.item;
  }
  return MenuItem::kNone;
}

RunResult runAction(std::string_view actionId, std::string_view uriOrPath,
                    const std::string& programFolder, const ProgramStarter& start) {
  MenuItem item = itemForActionId(actionId);
  if (item == MenuItem::kNone) return RunResult::kUnknownAction;
  std::optional<std::string> path = localPathFromUri(uriOrPath);
  if (!path) return RunResult::kNotLocal;
  // The file manager chose by name; the rules also look at what lies on disk.
  std::error_code error;
  PathKind kind;
  // A path that does not exist counts as a non-folder here, without an exception.
  kind.isFolder = std::filesystem::is_directory(*path, error);
  kind.readable = std::ifstream(*path, std::ios::binary).is_open();
  std::vector<MenuItem> offered = chooseItems(*path, kind);
  // A folder named "Site.htm" asked for with kFind ends here, although its name looks like a
  // document's.
  if (std::find(offered.begin(), offered.end(), item) == offered.end()) {
    return RunResult::kNotOffered;
  }
  return start(actionArguments(item, actionProgram(item, programFolder), *path))
             ? RunResult::kStarted
             : RunResult::kStartFailed;
}

}  // namespace tessaly::desktop
