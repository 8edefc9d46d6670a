// SPDX-License-Identifier: GPL-3.0-or-later
// Kinfold's own start options besides -x and -t: --help, --version, and the two chooser
// starts of the desktop entry's actions (--pick-folder, --pick-document).
#pragma once

#include <QString>
#include <string>
#include <vector>

namespace tessaly {

enum class StartAction {
  kRun,           // -x/-t as given; any other argument is left to the command line
  kHelp,          // print the usage on stdout, exit 0, no window
  kVersion,       // print the version on stdout, exit 0, no window
  kPickFolder,    // a folder chooser first, then as -x<folder> (a given -x wins)
  kPickDocument,  // a file chooser first, then as -x<document> (a given -x wins)
};

// The action of an argument vector (without the program name). The first of the four
// options found counts; everything else, unknown options included, means kRun.
StartAction parseStartAction(const std::vector<std::string>& arguments);

// The usage text for --help (in the installed translator's language) and the version
// line for --version, both ending in a line break.
QString usageText();
QString versionText();

}  // namespace tessaly
