// SPDX-License-Identifier: GPL-3.0-or-later
// Path text: a path's folder part and a folder joined with a name, by this platform's
// separators. Plain string work, no file-system access.
#pragma once

#include <string>
#include <string_view>

namespace tessaly::platform {

// The folder part of `path` up to and including its last separator (isPathSeparator),
// so "/opt/tessaly/bin/x" gives "/opt/tessaly/bin/" and "/x" gives "/". Empty when
// the path holds no separator.
std::string folderOf(std::string_view path);

// `folder` and `name` joined by the platform separator, which is not doubled when the
// folder already ends in one ("/" and "C:\" stay roots).
std::string joinPath(std::string_view folder, std::string_view name);

}  // namespace tessaly::platform
