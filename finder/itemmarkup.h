// The HTML of one item of the finder's two lists (a DB, a search hit); plain functions,
// so the window only displays what they build.
#pragma once

#include <string>
#include <string_view>

#include "finder/dbrecord.h"
#include "finder/resultfile.h"

namespace tessaly {

// `text` with '&', '<', '>' and '"' written as character references.
std::string escapeHtml(std::string_view text);

// The DB list item: folder icon, the DB name, and hidden "Directory" and "Datum" rows
// with the folder and the date. programFolder is the DeskLore folder.
std::string dbItemMarkup(const DbRecord& record, std::string_view programFolder);

// The result list item of a hit: file icon, "[vote%] file name", and hidden rows:
// "[Summary]" (only for .htm, .html, .pdf, .doc and .txt files, in any letter case),
// "[File]" linking the document and "[Directory]" linking its folder. Every inserted
// value is escaped; in the two HREFs "%", "#" and "?" are percent-escaped as well, so
// those names open as files. The file name is the link's text after its last '\' or
// '/', the folder the text before it.
std::string hitItemMarkup(const RankEntry& hit, std::string_view programFolder);

}  // namespace tessaly
