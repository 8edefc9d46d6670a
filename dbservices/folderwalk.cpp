// SPDX-License-Identifier: GPL-3.0-or-later
// Folder list, document collection and file listing through platform folder
// enumeration.
#include "dbservices/folderwalk.h"

#include <list>
#include <optional>

#include "platform/files.h"
#include "platform/folders.h"
#include "platform/paths.h"

namespace tessaly {

FolderTree expandFolderTree(const std::string& root,
                            const std::function<void(const std::string&)>& onFolderFound) {
  FolderTree tree;
  // A linked list keeps positions valid while each folder's subfolders are inserted
  // right after it, before its next sibling: that insertion order yields pre-order.
  std::list<std::string> folders{root};
  std::vector<std::list<std::string>::iterator> pending{folders.begin()};
  while (!pending.empty()) {
    auto current = pending.back();
    pending.pop_back();
    std::optional<std::vector<platform::FolderEntry>> entries = platform::listFolder(*current);
    if (!entries) {
      continue;
    }
    std::vector<std::list<std::string>::iterator> inserted;
    auto insertAfter = std::next(current);
    for (const platform::FolderEntry& entry : *entries) {
      if (!entry.isFolder) {
        ++tree.totalFiles;
        continue;
      }
      std::string path = platform::joinPath(*current, entry.name);
      inserted.push_back(folders.insert(insertAfter, path));
      if (onFolderFound) {
        onFolderFound(path);
      }
    }
    // The first subfolder is expanded next, its siblings after its whole subtree.
    pending.insert(pending.end(), inserted.rbegin(), inserted.rend());
  }
  tree.folders.assign(folders.begin(), folders.end());
  return tree;
}

FolderDocuments collectDocuments(const std::string& folder) {
  FolderDocuments result;
  std::optional<std::vector<platform::FolderEntry>> entries = platform::listFolder(folder);
  if (!entries) {
    return result;
  }
  std::vector<bool> taken(entries->size(), false);
  for (const platform::FolderEntry& entry : *entries) {
    if (!entry.isFolder) {
      ++result.fileCount;
    }
  }
  // One listing filtered per pattern gives the same order as one enumeration per
  // pattern. Only regular files are documents: a pipe named "x.txt" would block the
  // reader forever.
  for (std::string_view pattern : kDocumentPatterns) {
    for (std::size_t i = 0; i < entries->size(); ++i) {
      const platform::FolderEntry& entry = (*entries)[i];
      if (!taken[i] && entry.isRegularFile && platform::matchesWildcard(entry.name, pattern)) {
        taken[i] = true;
        result.documents.push_back(platform::joinPath(folder, entry.name));
      }
    }
  }
  return result;
}

std::vector<std::string> listAllFiles(const std::string& folder) {
  std::vector<std::string> files;
  std::optional<std::vector<platform::FolderEntry>> entries = platform::listFolder(folder);
  if (!entries) {
    return files;
  }
  for (const platform::FolderEntry& entry : *entries) {
    if (!entry.isFolder) {
      files.push_back(platform::joinPath(folder, entry.name));
    }
  }
  return files;
}

}  // namespace tessaly
