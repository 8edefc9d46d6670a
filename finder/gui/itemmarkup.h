// The HTML markup of the items of the finder's two list panes: a DB of the catalogue and
// a hit of the result file. Plain functions; the window only shows what they build.
#pragma once

#include <string>
#include <string_view>

namespace tessaly {

// `text` with &, <, > and the quotation mark written as character references, so a
// value cannot add markup or script to a pane.
std::string escapeHtml(std::string_view text);

// ISO-8859-1 text (the engine's texts) as UTF-8, the encoding of the pane pages.
std::string latin1ToUtf8(std::string_view text);

// A file URL for a local path, percent-encoding the bytes a URL cannot carry as they
// are (blanks, '#', '?', '%', non-ASCII), so the path comes back unchanged when opened.
// Paths are taken as they lie on disk (UTF-8 here).
std::string fileUrl(std::string_view path);

// The last path component of `link` (the whole link without a separator) and the text
// before it ("" without a separator, the root folder for a file directly in it).
std::string fileNamePart(std::string_view link);
std::string directoryPart(std::string_view link);

// True when the file name's extension (from its last '.') is .htm, .html, .pdf, .doc or
// .txt, letters compared without case: such hits show their summary row.
bool showsSummary(std::string_view fileName);

// The DB list item: folder icon from programFolder, the DB's name, and the details
// rows "Directory" (the folder) and "Datum" (the date), folded away.
std::string dbItemMarkup(std::string_view programFolder, std::string_view name,
                         std::string_view link, std::string_view date);

// The result list item: file icon from programFolder, "[vote%] file name", and the
// details rows "[Summary]" (when showsSummary), "[File]" and "[Directory]" with links,
// folded away. `content` is ISO-8859-1 text; the paths are taken as they are on disk.
std::string hitItemMarkup(std::string_view programFolder, std::string_view vote,
                          std::string_view link, std::string_view content);

}  // namespace tessaly
