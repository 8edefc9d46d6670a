// SPDX-License-Identifier: GPL-3.0-or-later
// Starting child programs and finding the running program: the process side of the OS.
// POSIX implementation in platform/posix/; a Windows one can stand beside it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessaly::platform {

// Starts `program` (a path, never looked up through a shell or PATH) with the argument
// list `arguments` (arguments[0] is the child's argument 0) and waits until it ends.
// Each argument reaches the child as one argv entry exactly as given, so no path can
// change what runs. Returns the exit status 0..255, 128 + signal number when the child
// was killed, or -1 when it could not be started. Safe for concurrent use.
int runAndWait(const std::string& program, const std::vector<std::string>& arguments);

// The file name of a program as it lies on disk: "tescvpdf" here, "tescvpdf.exe" on
// Windows.
std::string programFileName(std::string_view baseName);

// Full path of the running program, or none when the OS cannot tell.
std::optional<std::string> ownExecutablePath();

}  // namespace tessaly::platform
