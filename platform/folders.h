// SPDX-License-Identifier: GPL-3.0-or-later
// Folder enumeration in file-system order and the case-insensitive wildcard match of
// the folder walk.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessaly::platform {

struct FolderEntry {
  std::string name;            // entry name without the folder
  bool isFolder = false;       // a real folder (a symbolic link to a folder is not one)
  bool isRegularFile = false;  // a regular file, or a symbolic link to one
};

// The entries of `folder` in the order the file system yields them, without "." and
// "..". None when the folder cannot be opened. Symbolic links to folders are listed
// with both flags false, so a walk never follows them into a cycle. Safe for
// concurrent use.
std::optional<std::vector<FolderEntry>> listFolder(const std::string& folder);

// True when `name` matches `pattern`: '*' stands for any run of characters, '?' for one,
// letters match without regard to case, and "*" or "*.*" match every name. A pattern
// "*.ext" with a three-letter extension also takes longer extensions that begin with
// it ("*.htm" takes "page.html"), as the Windows wildcard search does through the
// short 8.3 names of such files.
bool matchesWildcard(std::string_view name, std::string_view pattern);

}  // namespace tessaly::platform
