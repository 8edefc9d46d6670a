// SPDX-License-Identifier: GPL-3.0-or-later
// The finder window's texts for a build that failed, as plain UTF-8 strings so the
// window only shows them and the core stays free of the GUI toolkit.
#pragma once

#include <string>

#include "finder/indexworker.h"

namespace tessaly {

// The cause of a failed file operation in German: "Der Datenträger ist voll." etc.
std::string fileErrorText(const platform::FileStatus& status);

// The message box text for a build that did not produce a DB (kNoLockFile,
// kIndexFailed): what failed, the cause, the path, and that the old DB is unchanged.
// Empty for any other status.
std::string buildFailureText(const IndexOutcome& outcome);

}  // namespace tessaly
