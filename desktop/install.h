// SPDX-License-Identifier: GPL-3.0-or-later
// The per-user install of the file-manager actions ("tessaly desktop install"): the
// action files of Dolphin, Nemo and Caja, and our entries in Thunar's uca.xml.
#pragma once

#include <string>
#include <vector>

#include "desktop/menufiles.h"

namespace tessaly::desktop {

// The user's XDG base folders.
struct UserFolders {
  std::string dataHome;    // $XDG_DATA_HOME, else $HOME/.local/share
  std::string configHome;  // $XDG_CONFIG_HOME, else $HOME/.config
};

// From the environment; empty fields when neither variable nor HOME is set.
UserFolders userFoldersFromEnvironment();

// What an install or uninstall did: the files written or removed, and what failed.
struct InstallReport {
  std::vector<std::string> changed;  // action files written or removed
  std::vector<std::string> merged;   // Thunar's file, rewritten with or without our entries
  std::vector<std::string> errors;
  bool ok() const { return errors.empty(); }
};

// The files written below dataHome, one per file manager and action, relative paths.
std::vector<std::string> actionFilePaths();

// Writes the action files of Dolphin, Nemo and Caja below dataHome (the paths of
// actionFilePaths()), Dolphin's executable, as KIO requires of a user's service menus.
// Used by installActions and, with /usr/share as dataHome, for the package's files.
// Reports the files written and those that could not be.
InstallReport writeActionFiles(const std::string& dataHome, const ActionPrograms& programs);

// Writes every action file (writeActionFiles) and merges our actions into
// configHome/Thunar/uca.xml. Before Thunar's file
// changes, its previous content is kept in uca.xml.tessaly-backup; the new content
// replaces it atomically. A uca.xml that cannot be read as an <actions> document is
// left alone and reported. Installing twice gives the same files.
InstallReport installActions(const UserFolders& folders, const ActionPrograms& programs);

// Removes our action files and only our entries from uca.xml (backed up as above).
InstallReport uninstallActions(const UserFolders& folders);

}  // namespace tessaly::desktop
