// SPDX-License-Identifier: GPL-3.0-or-later
// The user's own storage folders, for programs whose install root the user cannot write:
// where the desktop keeps per-user data, caches and runtime files, and the writability
// probe that decides whether they are needed.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace tessaly::platform {

// Per-user base folders, absolute, without a trailing separator; an empty string when
// the environment names none.
struct UserFolders {
  std::string dataHome;    // lasting per-user data (the catalogue)
  std::string cacheHome;   // data that can be built again (indexes), and the scratch
                           // folder's fallback
  std::string runtimeDir;  // the session's private scratch folder; may be empty
};

// Looks up an environment variable; none when it is unset.
using EnvironmentLookup = std::function<std::optional<std::string>(const char* name)>;

// The XDG base-directory rule over `environment`: $XDG_DATA_HOME, else $HOME/.local/share;
// $XDG_CACHE_HOME, else $HOME/.cache; $XDG_RUNTIME_DIR, else empty. A variable that is
// empty or holds a relative path counts as unset; without HOME the defaults are empty.
UserFolders xdgUserFolders(const EnvironmentLookup& environment);

// This user's folders where the platform keeps programs' data per user apart from
// their install root (the XDG rule over the process environment here); none on
// Windows, where the install root holds everything. Safe for concurrent use.
std::optional<UserFolders> userFolders();

// True when this process may create and remove files in the existing folder `path`
// (the OS's access check for the real user, which also knows read-only file systems).
bool isWritableFolder(const std::string& path);

// Creates `path` and every missing folder above it, each new one readable and writable
// by this user alone (mode 0700 here); folders that exist are left as they are. Empty
// when `path` is a folder afterwards, else the cause, naming the folder that failed.
std::string createPrivateFolders(const std::string& path);

}  // namespace tessaly::platform
