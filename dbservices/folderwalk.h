// SPDX-License-Identifier: GPL-3.0-or-later
// The folder operations of a build: the depth-first folder list of a tree, a folder's
// documents by extension group, and all files of a folder.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tessaly {

// The document patterns, in the order their groups are listed: text extraction's
// finder table (textextract.h) but .html and .xml. Later formats are appended, so that an
// older tree's documents keep their order. A three-letter pattern also matches longer
// extensions that begin with it, as Windows' short names do ("*.doc" lists "a.docx",
// "*.htm" "a.html"), so .docx, .docm, .xlsx, .xlsm, .pptx and .pptm files stay in the
// group where every earlier version listed them; their own patterns then find none.
inline constexpr std::array<std::string_view, 34> kDocumentPatterns = {
    "*.doc",   "*.pdf",  "*.htm",  "*.txt",  "*.ppt",  "*.xls",  "*.c",        "*.cpp",
    "*.h",     "*.hpp",  "*.docx", "*.docm", "*.dotx", "*.dotm", "*.xlsx",     "*.xlsm",
    "*.xltx",  "*.xltm", "*.pptx", "*.pptm", "*.potx", "*.potm", "*.odt",      "*.ott",
    "*.ods",   "*.ots",  "*.odp",  "*.otp",  "*.epub", "*.rtf",  "*.md",       "*.markdown",
    "*.eml",   "*.mbox"};

struct FolderTree {
  std::vector<std::string> folders;  // depth first, pre-order: a folder, its subtree, its next sibling
  int totalFiles = 0;                // entries that are not folders, over all folders
};

// Walks the tree below `root`: the result starts with root itself. Subfolders are
// taken in file-system order; hidden ones are included, symbolic links to folders are
// not entered. `onFolderFound` (may be empty) is called with each subfolder's path as
// it is found, before the folders below it. No folder stays open while the walk
// descends, and the walk keeps its own stack, so deep trees cost no call depth.
FolderTree expandFolderTree(const std::string& root,
                            const std::function<void(const std::string&)>& onFolderFound = {});

struct FolderDocuments {
  std::vector<std::string> documents;  // full paths, by pattern group, file-system order within
  int fileCount = 0;                   // all entries of the folder that are not folders
};

// The documents of one folder (subfolders are not entered): regular files matching
// kDocumentPatterns without regard to case, each file taken once, by its first group.
// A folder that cannot be read gives no documents and a count of 0.
FolderDocuments collectDocuments(const std::string& folder);

// Full paths of all entries of `folder` that are not folders, in file-system order.
std::vector<std::string> listAllFiles(const std::string& folder);

}  // namespace tessaly
