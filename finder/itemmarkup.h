// SPDX-License-Identifier: GPL-3.0-or-later
// The HTML of one item of the finder's two lists (a DB, a search hit); plain functions,
// so the window only displays what they build.
#pragma once

#include <string>
#include <string_view>

#include "dbservices/dbrecord.h"
#include "dbservices/resultfile.h"

namespace tessaly {

// `text` with '&', '<', '>' and '"' written as character references.
std::string escapeHtml(std::string_view text);

// The labels of the rows an item unfolds, in the user's language and in the encoding of
// the markup (the system's 8-bit one); the window translates kDbFolderLabel and the
// others of finder/kinfoldtexts.h. Inserted escaped, like every value.
struct ItemLabels {
  std::string dbFolder;  // beside a DB's folder
  std::string dbDate;    // beside its date
  std::string summary;   // above a hit's summary sentence
  std::string file;      // above the link to the hit
  std::string folder;    // above the link to its folder
};

// The DB list item: folder icon, the DB name, and hidden rows with the folder and the
// date. programFolder is the DeskLore folder.
std::string dbItemMarkup(const DbRecord& record, std::string_view programFolder,
                         const ItemLabels& labels);

// The result list item of a hit: file icon, "[vote%] file name (folder)" with the folder
// in a span of class HITFOLDER (left out for a link without a folder), and hidden rows:
// the summary (only for the types the summarizer reads but .xml, in any letter case), the
// link to the document and the link to its folder. Every inserted value is escaped; in
// the two HREFs "%", "#" and "?" are percent-escaped as well, so those names open as
// files. The file name is the link's text after its last '\' or '/', the folder the
// text before it.
std::string hitItemMarkup(const RankEntry& hit, std::string_view programFolder,
                          const ItemLabels& labels);

}  // namespace tessaly
