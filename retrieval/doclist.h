// SPDX-License-Identifier: GPL-3.0-or-later
// One document handed to buildIndex: the entries of a document list file in file order.
#pragma once

#include <string>
#include <vector>

namespace tessaly {

struct DocumentListEntry {
  std::string id;          // up to 255 characters; the finder writes it empty
  std::string name;        // display name; the finder writes it empty
  std::string link;        // full path of the document
  std::string htmlresult;  // where a converter writes this document's text
};

// The entries in list order (the order of the document list file).
using DocumentList = std::vector<DocumentListEntry>;

}  // namespace tessaly
