// SPDX-License-Identifier: GPL-3.0-or-later
// tessaly_actionfiles DATADIR PROGRAMFOLDER ICON: writes the Dolphin, Nemo and Caja action
// files below DATADIR for programs in PROGRAMFOLDER, as `tessaly desktop install` writes
// them for a user. A build step runs it for the package's files in /usr/share.
#include <cstdio>
#include <string>

#include "desktop/install.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fputs("usage: tessaly_actionfiles DATADIR PROGRAMFOLDER ICON\n", stderr);
    return 2;
  }
  const std::string folder = argv[2];
  tessaly::desktop::ActionPrograms programs;
  programs.kinfold = folder + "/Kinfold";
  programs.summary = folder + "/tessaly-summary";
  programs.tessaly = folder + "/tessaly";
  programs.icon = argv[3];
  tessaly::desktop::InstallReport report = tessaly::desktop::writeActionFiles(argv[1], programs);
  for (const std::string& error : report.errors) {
    std::fprintf(stderr, "tessaly_actionfiles: %s\n", error.c_str());
  }
  return report.ok() ? 0 : 1;
}
