// SPDX-License-Identifier: GPL-3.0-or-later
// The texts a build that failed is reported with, in the finder's words, as plain UTF-8
// strings, so that a window only shows them and the services stay free of a GUI toolkit.
#pragma once

#include <string>

#include "dbservices/indexworker.h"

namespace tessaly {

// The cause of a failed file operation in German: "Der Datenträger ist voll." etc.
std::string fileErrorText(const platform::FileStatus& status);

// The message box text for a build that did not produce a DB (kNoLockFile,
// kIndexFailed): what failed, the cause, the path, and that the old DB is unchanged.
// Empty for any other status.
std::string buildFailureText(const IndexOutcome& outcome);

}  // namespace tessaly
