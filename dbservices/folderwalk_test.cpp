// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the folder walk: pre-order folder list, documents by extension group, and
// file listing.
#include "dbservices/folderwalk.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "dbservices/testsupport/dbsupport.h"
#include "platform/files.h"
#include "platform/folders.h"
#include "textextract/textextract.h"

namespace tessaly {
namespace {

using testing::ScratchFolder;
using testing::writeFile;
namespace fs = std::filesystem;

std::vector<std::string> fileNames(const std::vector<std::string>& paths) {
  std::vector<std::string> names;
  for (const std::string& path : paths) {
    names.push_back(fs::path(path).filename().string());
  }
  return names;
}

TEST(ExpandFolderTree, ListsFoldersDepthFirstInPreOrder) {
  ScratchFolder root("walk_tree");
  fs::create_directories(root.path() / "A" / "A1");
  fs::create_directories(root.path() / "B");
  fs::create_directories(root.path() / ".hidden");
  writeFile(root.path() / "r.txt", "x");
  writeFile(root.path() / "A" / "a.txt", "x");
  writeFile(root.path() / "A" / "A1" / "x.bin", "x");
  if (!testing::makeSymlink(root.path(), root.path() / "B" / "cycle", true)) {
    GTEST_SKIP() << "this file system makes no symbolic links";
  }

  std::vector<std::string> found;
  FolderTree tree = expandFolderTree(root.path().string(),
                                     [&found](const std::string& path) { found.push_back(path); });

  // File-system order decides among siblings; the shape must be pre-order whatever it is.
  ASSERT_EQ(tree.folders.size(), 5u);
  EXPECT_EQ(tree.folders[0], root.path().string());
  auto position = [&tree](const fs::path& p) {
    return std::find(tree.folders.begin(), tree.folders.end(), p.string()) - tree.folders.begin();
  };
  EXPECT_EQ(position(root.path() / "A" / "A1"), position(root.path() / "A") + 1);
  EXPECT_LT(position(root.path() / ".hidden"), 5);
  EXPECT_LT(position(root.path() / "B"), 5);
  // 3 files, plus the link to a folder, which is not entered but counted as a non-folder.
  EXPECT_EQ(tree.totalFiles, 4);
  // Every subfolder is reported once, each before the folders below it.
  ASSERT_EQ(found.size(), 4u);
  EXPECT_LT(std::find(found.begin(), found.end(), (root.path() / "A").string()),
            std::find(found.begin(), found.end(), (root.path() / "A" / "A1").string()));
}

TEST(ExpandFolderTree, FolderWithoutSubfoldersAndUnreadableRoot) {
  ScratchFolder root("walk_flat");
  writeFile(root.path() / "a.txt", "x");
  FolderTree tree = expandFolderTree(root.path().string());
  EXPECT_EQ(tree.folders, std::vector<std::string>{root.path().string()});
  EXPECT_EQ(tree.totalFiles, 1);

  FolderTree missing = expandFolderTree((root.path() / "none").string());
  EXPECT_EQ(missing.folders.size(), 1u);
  EXPECT_EQ(missing.totalFiles, 0);
}

TEST(ExpandFolderTree, DeepTreeNeedsNoCallDepth) {
  ScratchFolder root("walk_deep");
  fs::path deep = root.path();
  for (int i = 0; i < 300; ++i) {
    deep /= "d";
  }
  if (platform::pathSeparator() == '\\') {
    // The Windows layer's folder calls take paths up to MAX_PATH (260) characters.
    GTEST_SKIP() << "a 300-level path is longer than Windows paths may be here";
  }
  fs::create_directories(deep);
  EXPECT_EQ(expandFolderTree(root.path().string()).folders.size(), 301u);
}

TEST(CollectDocuments, OrdersByExtensionGroupAndIgnoresCase) {
  ScratchFolder folder("collect");
  for (const char* name : {"b.txt", "a.doc", "c.cpp", "d.c", "Notes.TXT", "x.hpp", "y.h",
                           "page.html", "old.htm", "image.gif", "archive.tar", "REPORT.PDF"}) {
    writeFile(folder.path() / name, "x");
  }
  fs::create_directories(folder.path() / "sub.txt");  // a folder is never a document
  FolderDocuments documents = collectDocuments(folder.path().string());
  EXPECT_EQ(documents.fileCount, 12);

  std::vector<std::string> names = fileNames(documents.documents);
  // Within a group the file system decides, so compare the groups as sets.
  const std::vector<std::vector<std::string>> groups = {
      {"a.doc"}, {"REPORT.PDF"}, {"old.htm", "page.html"}, {"Notes.TXT", "b.txt"},
      {"d.c"},   {"c.cpp"},      {"y.h"},                  {"x.hpp"}};
  std::size_t at = 0;
  for (const auto& group : groups) {
    ASSERT_LE(at + group.size(), names.size());
    std::vector<std::string> got(names.begin() + at, names.begin() + at + group.size());
    std::sort(got.begin(), got.end());
    std::vector<std::string> want = group;
    std::sort(want.begin(), want.end());
    EXPECT_EQ(got, want);
    at += group.size();
  }
  EXPECT_EQ(at, names.size());  // x.hpp once, gif and tar not at all
  EXPECT_EQ(documents.documents[0], (folder.path() / "a.doc").string());
}

// The later formats come after every older group, and a file that an older pattern
// reaches by its short name stays there, listed once.
TEST(CollectDocuments, ListsLaterFormatsAfterTheOlderGroupsAndEachFileOnce) {
  ScratchFolder folder("collect_later");
  for (const char* name : {"a.docx", "b.doc", "notes.md", "c.ODT", "mail.eml", "page.html",
                           "box.mbox", "d.dotx", "e.rtf", "f.epub", "g.pptx", "h.txt"}) {
    writeFile(folder.path() / name, "x");
  }
  std::vector<std::string> names = fileNames(collectDocuments(folder.path().string()).documents);
  ASSERT_EQ(names.size(), 12u);
  std::vector<std::string> doc(names.begin(), names.begin() + 2);
  std::sort(doc.begin(), doc.end());
  EXPECT_EQ(doc, (std::vector<std::string>{"a.docx", "b.doc"}));
  const std::vector<std::string> rest(names.begin() + 2, names.end());
  EXPECT_EQ(rest, (std::vector<std::string>{"page.html", "h.txt", "g.pptx", "d.dotx", "c.ODT",
                                            "f.epub", "e.rtf", "notes.md", "mail.eml",
                                            "box.mbox"}));
}

// Every type text extraction reads for the finder is listed by some pattern (but .xml,
// which the walk has never taken: configuration files are seldom documents), and every
// pattern names a type it reads.
TEST(DocumentPatterns, AgreeWithTheExtensionTable) {
  const std::vector<std::string> extensions = recognisedExtensions(ExtensionTable::Finder);
  for (const std::string& extension : extensions) {
    if (extension == ".xml") continue;
    const bool listed = std::any_of(kDocumentPatterns.begin(), kDocumentPatterns.end(),
                                    [&](std::string_view pattern) {
                                      return platform::matchesWildcard("a" + extension, pattern);
                                    });
    EXPECT_TRUE(listed) << extension;
  }
  for (std::string_view pattern : kDocumentPatterns) {
    const std::string extension(pattern.substr(1));
    EXPECT_NE(std::find(extensions.begin(), extensions.end(), extension), extensions.end())
        << pattern;
  }
}

TEST(CollectDocuments, SpecialFilesAreCountedButNotDocuments) {
  ScratchFolder folder("collect_special");
  writeFile(folder.path() / "real.txt", "x");
  if (!testing::makeSymlink(folder.path() / "real.txt", folder.path() / "alias.txt") ||
      !testing::makeSymlink(folder.path() / "missing.txt", folder.path() / "broken.txt")) {
    GTEST_SKIP() << "this file system makes no symbolic links";
  }
  FolderDocuments documents = collectDocuments(folder.path().string());
  EXPECT_EQ(documents.fileCount, 3);
  std::vector<std::string> names = fileNames(documents.documents);
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"alias.txt", "real.txt"}));
  EXPECT_EQ(collectDocuments((folder.path() / "none").string()).fileCount, 0);
}

TEST(ListAllFiles, ListsEveryFileButNoFolder) {
  ScratchFolder folder("listall");
  writeFile(folder.path() / "Docs_mdx", "x");
  writeFile(folder.path() / "Docs_mdx.idx", "x");
  fs::create_directories(folder.path() / "sub");
  std::vector<std::string> names = fileNames(listAllFiles(folder.path().string()));
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"Docs_mdx", "Docs_mdx.idx"}));
}

}  // namespace
}  // namespace tessaly
