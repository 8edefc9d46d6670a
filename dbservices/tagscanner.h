// SPDX-License-Identifier: GPL-3.0-or-later
// The finder's own reader of its three record-list files (catalogue, document list,
// result file): a forgiving tag scanner, the value rules those readers share and the
// fields that document lists and result files have in common.
#pragma once

#include <cstddef>
#include <optional>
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

// Reads the name of the tag whose '<' stands at text[lessThan]: spaces after the '<'
// are skipped, and the name runs to the next space or '>' (a tab or line break is part
// of it), stored in lower case in `name`. Returns the position of the '>' that ends the
// tag, or text.size() when the text ends before one.
std::size_t readTagName(std::string_view text, std::size_t lessThan, std::string& name);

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

// `htmlresult` as read, or, when the record names none, the one derived from its link
// (deriveHtmlResult with tempFolder and the platform separator).
std::string htmlResultOrDerived(std::string htmlresult, std::string_view link,
                                std::string_view tempFolder);

// Where a record's document fields stand among TagSet::fieldTags.
struct DocumentFieldSlots {
  std::size_t id;
  std::size_t name;
  std::size_t link;
  std::size_t htmlresult;
};

// Fills the fields document lists and result files share: id as written, name and link
// with stripCdata, htmlresult by htmlResultOrDerived. REQUIRES: Entry has std::string
// members id, name, link and htmlresult; the slots lie within `record`.
template <typename Entry>
void takeDocumentFields(const ScannedRecord& record, const DocumentFieldSlots& slots,
                        std::string_view tempFolder, Entry& entry) {
  entry.id = record[slots.id];
  entry.name = stripCdata(record[slots.name]);
  entry.link = stripCdata(record[slots.link]);
  entry.htmlresult =
      htmlResultOrDerived(stripCdata(record[slots.htmlresult]), entry.link, tempFolder);
}

// The whole text of the list file at `path`, bytes as they stand; none when it cannot
// be opened.
std::optional<std::string> readListFile(const std::string& path);

// True when a and b are equal with ASCII letters compared without regard to case.
bool equalsIgnoreCase(std::string_view a, std::string_view b);

}  // namespace tessaly
