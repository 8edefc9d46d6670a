// SPDX-License-Identifier: GPL-3.0-or-later
// Reading "dbdescription.xml" with a verdict: the entries that could be read and, when
// the file did not read back cleanly, why, so that no writer replaces what it lost.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "dbservices/dbrecord.h"

namespace tessaly {

// Why a catalogue did not read back cleanly. A clean file is one of:
//  - a missing file, or one holding nothing but blanks and line breaks (no entries);
//  - ISO-8859-1 text without NUL bytes or a byte order mark, made of an optional
//    prologue (the "<?xml ...?>" line, comments, the DOCTYPE line), one <dblist>
//    element and nothing after it but blanks; the list holds only <db> elements, each
//    holding the fields date, name, link, htmlresult and content at most once, every
//    field closed by its own closing tag, and each field's value either bare text
//    without "<!" or made only of CDATA sections (a value that holds "]]>" is written
//    as several sections); tag names in any letter case, attributes ignored.
// Every file formatCatalogue writes is clean and reads back to the same entries.
enum class CatalogueDamage {
  kNone,          // clean
  kUnreadable,    // the file exists but cannot be opened or read; no entries
  kNotLatin1,     // UTF-16 or other text with NUL bytes or a byte order mark
  kCutShort,      // the text ends inside an element, a section or before </dblist>
  kBadStructure,  // unknown or misplaced tags, text between the elements
  kBadValue,      // a field value that is neither bare text nor CDATA sections
};

// One catalogue as read: what could be read, and the first problem found.
struct CatalogueReading {
  Catalogue entries;                               // every entry that could be read
  bool exists = false;                             // the file (or text) was there
  CatalogueDamage damage = CatalogueDamage::kNone;
  std::string detail;                              // where or what, e.g. "unknown tag <dc>"

  bool clean() const { return damage == CatalogueDamage::kNone; }
};

// English text of a damage kind for messages, e.g. "it is UTF-16 or binary, not
// ISO-8859-1 text"; empty for kNone.
std::string describeCatalogueDamage(CatalogueDamage damage);

// Reads catalogue text. Recovers what it can: UTF-16 with a byte order mark is turned
// into ISO-8859-1 (characters above U+00FF become '?'), NUL bytes are dropped, an
// entry cut short keeps its fields when its name and link were complete, and a value
// that is not clean is read by the old rule (a leading "<![CDATA[", trailing spaces,
// ']' and '>' removed). Names, links and htmlresults lose exactly their CDATA wrapper;
// an empty htmlresult is filled by deriveHtmlResult with tempFolder. Never fails;
// memory is linear in the text's length.
CatalogueReading parseCatalogueText(std::string_view text, std::string_view tempFolder);

// Reads the file at `path` (see parseCatalogueText). A missing file is clean and
// empty; one that exists but cannot be read gives kUnreadable.
CatalogueReading readCatalogueFile(const std::string& path, const std::string& tempFolder);

}  // namespace tessaly
