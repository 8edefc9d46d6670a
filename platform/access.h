// SPDX-License-Identifier: GPL-3.0-or-later
// Who may read what the system writes: whether a document or folder is open to every
// user, and making a file or folder the owner's alone, for indexes as private as the
// documents they hold.
#pragma once

#include <string>

#include "platform/filewriter.h"

namespace tessaly::platform {

// True when every user may read the file at `path` or, for a folder, list and enter it.
// False when others are shut out, or when `path` cannot be examined. On Windows always
// true: access lists are not examined there, and indexes keep the rights they inherit.
bool isOpenToEveryone(const std::string& path);

// With ownerOnly, gives the file or folder at `path` to its owner alone (0600, folders
// 0700); without, the rights a file or folder the user creates gets (0666 or 0777 less
// the umask). On Windows nothing changes and the result is success.
FileStatus setOwnerOnly(const std::string& path, bool ownerOnly);

}  // namespace tessaly::platform
