// SPDX-License-Identifier: GPL-3.0-or-later
// The file-manager actions of the Linux desktop: which Tessaly items a selected path gets
// (through the context-menu rules the Explorer extensions use) and how each item starts
// its program, as an argument vector.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "shellext/menulogic.h"

namespace tessaly::desktop {

// One menu item of a file manager, for a single selected path.
struct ActionSpec {
  MenuItem item;             // kIndex, kFind or kSummarize
  std::string_view id;       // stable name of the action in the file managers' files
  std::string_view program;  // file name of the started program ("Kinfold", ...)
  std::string_view tip;      // one line for tooltips and descriptions
};

// The three actions in menu order: index, find, summarize.
const std::vector<ActionSpec>& allActions();

// The table entry of `item`; `item` must not be kNone.
const ActionSpec& actionFor(MenuItem item);

// What a selected path is on disk, as the file manager reports it.
struct PathKind {
  bool isFolder = false;
  bool readable = true;  // a document the user may read (ignored for folders)
};

// The items for one selected path, in menu order: a folder (or a document that cannot
// be read) gets the index item; a document gets the find item when the finder's rules
// accept its name and the summarize item when the summarizer's rules do. Both rule sets
// are those of the Windows extensions, so the choice stays in shellext/menulogic.
std::vector<MenuItem> chooseItems(std::string_view path, PathKind kind);

// The argument vector that starts `item` for `selectedPath` with the program at
// `programPath`: {program, "-x<path>"} for the index and find items, {program, path}
// for the summarize item. The path is one argument, byte for byte.
std::vector<std::string> actionArguments(MenuItem item, const std::string& programPath,
                                         const std::string& selectedPath);

// The document name patterns ("*.htm", ...) that `rules` accept, lower case.
std::vector<std::string> namePatterns(const MenuRules& rules);

// The MIME types of the documents that `rules` accept, for file managers that match
// by type only; each accepted extension maps to the type shared-mime-info gives it.
std::vector<std::string> mimeTypes(const MenuRules& rules);

}  // namespace tessaly::desktop
