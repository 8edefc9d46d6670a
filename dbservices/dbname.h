// SPDX-License-Identifier: GPL-3.0-or-later
// The name of a DB, derived from the folder it indexes, and the folder test of the
// finder's command line.
#pragma once

#include <string>
#include <string_view>

namespace tessaly {

// Windows rule: the folder's last two path components joined by '_' plus "_mdx"; a
// folder on a drive root takes the drive letter as its first part. "C:\Docs\Sub" gives
// "Docs_Sub_mdx", "C:\Docs" gives "C_Docs_mdx", "C:\" and "C:" give "C_mdx",
// "\\srv\share\dir" gives "share_dir_mdx".
std::string makeDbNameWindows(std::string_view folder);

// POSIX rule: the last two components of the folder (trailing '/' ignored) joined by
// '_' plus "_mdx"; a folder directly below "/" has one component ("/Docs" gives
// "Docs_mdx") and "/" itself gives "root_mdx". "/home/ann/Docs/Sub" gives
// "Docs_Sub_mdx".
std::string makeDbNamePosix(std::string_view folder);

// The rule of this platform: the Windows rule where '\' separates folders, else POSIX.
std::string makeDbName(std::string_view folder);

// True for a folder. Where '\' separates folders, a path of at most three characters
// whose second is ':' (a drive such as "C:" or "C:\") counts as one without looking;
// otherwise the file system must hold a folder of that name.
bool isDirectoryPath(const std::string& path);

}  // namespace tessaly
