// SPDX-License-Identifier: GPL-3.0-or-later
// Reading and writing "dbdescription.xml" through the tag scanner and fixed line
// templates.
#include "dbservices/catalogue.h"

#include <fstream>

#include "dbservices/cdatavalue.h"
#include "dbservices/listformat.h"
#include "dbservices/tagscanner.h"
#include "platform/atomicfile.h"
#include "platform/files.h"

namespace tessaly {
namespace {

// A folder named with separators at its end is the same folder.
std::string_view withoutTrailingSeparators(std::string_view path) {
  // The last character is kept, so "/" stays "/" and an empty path stays empty, while "/docs//"
  // becomes "/docs".
  while (path.size() > 1 && platform::isPathSeparator(path.back())) {
    path.remove_suffix(1);
  }
  return path;
}

// Trying to open the file, rather than asking whether it exists, also catches one the user may not
// read.
bool canOpenForReading(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return file.is_open();
}

}  // namespace

Catalogue parseCatalogue(std::string_view text, std::string_view tempFolder) {
  return parseCatalogueText(text, tempFolder).entries;
}

Catalogue readCatalogue(const std::string& path, const std::string& tempFolder) {
  return readCatalogueFile(path, tempFolder).entries;
}

// The tag names written here must be ones the catalogue reader knows in kFieldTags. Otherwise the
// file reads back as damaged, and the next edit that changes it first sets a copy aside. The order
// of the fields is free, as the reader stores each value by its tag.
std::string formatCatalogue(const Catalogue& catalogue) {
  std::string text;
  appendListHeader(text, "dblist", "dbdesc.dtd");
  for (const DbRecord& record : catalogue) {
    appendListLine(text, "  <db>");
    // A '<' in a bare date would start a tag; dates the finder writes never hold one.
    appendListLine(
        text, "    <date>",
        record.date.find('<') == std::string::npos ? record.date : encodeCdataValue(record.date),
        "</date>");
    // The reader skips a CDATA section as a whole, so a name such as "A </name> B" cannot end its
    // field early.
    appendListLine(text, "    <name>", encodeCdataValue(record.name), "</name>");
    appendListLine(text, "    <link>", encodeCdataValue(record.link), "</link>");
    appendListLine(text, "    <htmlresult>", encodeCdataValue(record.htmlresult), "</htmlresult>");
    appendListLine(text, "    <content><![CDATA[Test]]></content>");
    appendListLine(text, "  </db>");
  }
  appendListLine(text, "</dblist>");
  return text;
}

bool writeCatalogue(Catalogue& catalogue, const std::string& path, platform::FileWriter* writer) {
  // All changes go into a copy, so the caller's entries stay as they were if replacing the file
  // fails below.
  Catalogue cleaned = catalogue;
  for (DbRecord& record : cleaned) {
    if (!record.htmlresult.empty() && !canOpenForReading(record.htmlresult)) {
      // Emptying the path does not lose it for good: the next read fills an empty htmlresult from
      // the entry's link and the temp folder.
      record.htmlresult.clear();
    }
  }
  // The list of a user's folders is the user's alone.
  if (!platform::replaceFile(platform::fileWriterOr(writer), path, formatCatalogue(cleaned),
                             true)
           .ok()) {
    return false;
  }
  catalogue = std::move(cleaned);
  return true;
}

std::optional<std::size_t> findEntryByLink(const Catalogue& catalogue, std::string_view folder) {
  std::optional<std::size_t> found;
  // The loop runs to the end so that a later match replaces an earlier one. Separators at the end
  // count here, unlike in findEntriesByNameOrFolder: "/docs/" does not match "/docs".
  for (std::size_t i = 0; i < catalogue.size(); ++i) {
    if (equalsIgnoreCase(catalogue[i].link, folder)) {
      found = i;
    }
  }
  return found;
}

std::vector<std::size_t> findEntriesByNameOrFolder(const Catalogue& catalogue,
                                                   std::string_view nameOrFolder) {
  std::vector<std::size_t> byName;
  std::vector<std::size_t> byFolder;
  for (std::size_t i = 0; i < catalogue.size(); ++i) {
    // Names must match in letter case. An entry that matches by name is not looked at as a folder,
    // and one name match anywhere discards the folder matches: with one entry named "/a" and
    // another linked to "/a", only the first is returned.
    if (catalogue[i].name == nameOrFolder) {
      byName.push_back(i);
    } else if (equalsIgnoreCase(withoutTrailingSeparators(catalogue[i].link),
                                withoutTrailingSeparators(nameOrFolder))) {
      byFolder.push_back(i);
    }
  }
  return byName.empty() ? byFolder : byName;
}

std::optional<std::size_t> findEntryHoldingDocument(const Catalogue& catalogue,
                                                    std::string_view document) {
  std::optional<std::size_t> found;
  std::size_t foundDepth = 0;
  for (std::size_t i = 0; i < catalogue.size(); ++i) {
    std::string_view folder = withoutTrailingSeparators(catalogue[i].link);
    // A folder as long as the document's path cannot hold it. Leaving such folders out here also
    // keeps document[folder.size()] below within the text.
    if (folder.empty() || folder.size() >= document.size() ||
        !equalsIgnoreCase(folder, document.substr(0, folder.size()))) {
      continue;
    }
    // "/docs" holds "/docs/a.txt" but not "/docs2/a.txt"; a root such as "/" or "C:\"
    // ends in its separator already.
    if (!platform::isPathSeparator(folder.back()) &&
        !platform::isPathSeparator(document[folder.size()])) {
      continue;
    }
    // Each candidate is a beginning of the same document path, so the longer one is the deeper
    // one. For "/docs/sub/a.txt", "/docs" has length 5 and "/docs/sub" length 9, so the second
    // wins; ">=" lets the last of equals win.
    if (!found || folder.size() >= foundDepth) {
      found = i;
      foundDepth = folder.size();
    }
  }
  return found;
}

}  // namespace tessaly
