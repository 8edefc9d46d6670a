// The finder's own reader of its three record-list files (catalogue, document list,
// result file): a forgiving tag scanner, plus the two value rules those readers share.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tessaly {

// The tags of one file kind: the list element, the record element and its fields, all
// in lower case.
struct TagSet {
  std::string_view listTag;                 // e.g. "dblist"
  std::string_view recordTag;               // e.g. "db"
  std::vector<std::string_view> fieldTags;  // e.g. "date", "name", ...
};

// One record as scanned: the raw field values in the order of TagSet::fieldTags, CDATA
// wrappers still in place; empty for fields the record does not have.
using ScannedRecord = std::vector<std::string>;

// Scans `text` and returns one record per closing record tag, in text order.
// Rules: "<!" opens no tag (comments, DOCTYPE and CDATA stay text); a tag name runs
// from the '<' (after spaces) to the next space or '>' and is compared in lower case;
// attributes and unknown tags are ignored. A field's value is the text from the '>' of
// the latest field opening tag, whatever its name, to the '<' of the field's closing
// tag. The record tag and each closing record tag empty the field values, and a closing
// field tag uses up its opening tag, so every byte of text lands in at most one value:
// damaged input of any size costs memory linear in its length. Never fails.
std::vector<ScannedRecord> scanRecords(std::string_view text, const TagSet& tags);

// Removes a leading "<![CDATA[" (letters in any case, spaces allowed before and inside
// it; the value's last character is never part of it) and then every trailing space,
// ']' and '>'. "<![CDATA[C:\Docs]]>" gives "C:\Docs"; a value ending in ']' loses it.
std::string stripCdata(std::string_view value);

// Where a converter writes the text of the document at `link`: tempFolder followed by
// the link's tail from its last '\' or '/', with the extension after the file name's
// last '.' replaced by "html" (".html" appended when the file name has no '.').
// "C:\Docs\Report.doc" with "C:\Prog\tmp" gives "C:\Prog\tmp\Report.html". A link
// without any separator is joined with `separator`.
std::string deriveHtmlResult(std::string_view link, std::string_view tempFolder,
                             char separator);

// True when a and b are equal with ASCII letters compared without regard to case.
bool equalsIgnoreCase(std::string_view a, std::string_view b);

}  // namespace tessaly
