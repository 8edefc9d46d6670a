// SPDX-License-Identifier: GPL-3.0-or-later
// The action files of the file managers that take their menu items from files: Dolphin's
// service menus, Nemo's actions, Caja's (file-manager actions) and Thunar's custom
// actions. Each is generated from the action table and the menu rules, so the file
// managers offer the same items the Explorer extensions do.
#pragma once

#include <optional>
#include <string>

#include "shellext/menulogic.h"

namespace tessaly::desktop {

// Where the started programs lie: full paths, or bare names that the file manager looks
// up in PATH when the action runs.
struct ActionPrograms {
  std::string kinfold;  // the finder, "Kinfold -x<path>"
  std::string summary;  // the summary window, "tessaly-summary <path>"
  std::string tessaly;  // the command line, for actions that hand over a URI
  std::string icon;     // icon file or theme name; may be empty
};

// Each function returns the whole file (Thunar: one <action> element) for `item`
// (kIndex, kFind or kSummarize), or none when a program path cannot be written into
// the format (control characters, '%', or not UTF-8).

// A Dolphin service menu (kio/servicemenus/<id>.desktop): selected by MIME type.
std::optional<std::string> dolphinServiceMenu(MenuItem item, const ActionPrograms& programs);

// A Nemo action (nemo/actions/<id>.nemo_action): selected by name suffix (lower-cased by
// Nemo). Nemo pastes paths into a command string with weak quoting, so the action hands
// over a URI (never holding a quote or a blank) to "tessaly desktop run".
std::optional<std::string> nemoAction(MenuItem item, const ActionPrograms& programs);

// A file-manager action as Caja reads it (file-manager/actions/<id>.desktop): selected by
// name pattern, case ignored, and MIME type for folders.
std::optional<std::string> cajaAction(MenuItem item, const ActionPrograms& programs);

// One <action> element of Thunar's uca.xml, with <unique-id> the action's id.
std::optional<std::string> thunarAction(MenuItem item, const ActionPrograms& programs);

}  // namespace tessaly::desktop
