// SPDX-License-Identifier: GPL-3.0-or-later
// Replacing a file as a whole: readers and a killed writer see the old content or the
// new one, never a part of either.
#pragma once

#include <string>
#include <string_view>

#include "platform/filewriter.h"

namespace tessaly::platform {

// Writes `contents` to a new temporary file in the folder of `path` through `writer`,
// syncs it to the disk and renames it over `path`. On failure `path` is left as it was,
// the temporary file is removed and the result names the cause. A process killed
// halfway leaves at most a stray temporary file named after `path` with a ".tmp"
// suffix and a random part. Safe for concurrent use with the default writer; of two
// concurrent writers, the later rename wins.
// With ownerOnly the new file is readable by its owner alone (platform/access.h).
FileStatus replaceFile(FileWriter& writer, const std::string& path, std::string_view contents,
                       bool ownerOnly = false);

// replaceFile through the default writer; true on success.
bool replaceFileAtomically(const std::string& path, std::string_view contents);

}  // namespace tessaly::platform
