// SPDX-License-Identifier: GPL-3.0-or-later
// The DB catalogue file "dbdescription.xml": reading, writing and the look-ups the
// finder and the command line make in it.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dbservices/cataloguereader.h"
#include "dbservices/dbrecord.h"
#include "platform/filewriter.h"

namespace tessaly {

// Entries of catalogue text in file order (parseCatalogueText without its verdict).
// Names, links and htmlresults lose exactly their CDATA wrappers; an empty htmlresult
// is filled by deriveHtmlResult with tempFolder. The content element is not kept.
// Damaged text gives what could be read.
Catalogue parseCatalogue(std::string_view text, std::string_view tempFolder);

// The entries of the catalogue file at `path`; empty when it is missing, unreadable or
// empty. Writers must use readCatalogueFile, which tells whether the file read cleanly.
Catalogue readCatalogue(const std::string& path, const std::string& tempFolder);

// The file text for `catalogue`: the header lines, seven lines per entry (content
// "Test"), "</dblist>"; lines ending in kListLineEnd. Name, link and htmlresult go into
// one CDATA section each, split into two where the value holds "]]>", so that every
// value reads back whole; the date is written bare unless it holds a '<'.
std::string formatCatalogue(const Catalogue& catalogue);

// Writes the whole catalogue to `path` through a temporary file renamed over the old
// one, so a crash or kill leaves the old file or the new one, never a part. Before
// writing, an htmlresult naming no readable file is emptied; that change reaches
// `catalogue` only when the write succeeded. Returns false, with `catalogue` and the
// file unchanged, when the file cannot be written. Writes through `writer` (the default
// writer when null).
bool writeCatalogue(Catalogue& catalogue, const std::string& path,
                    platform::FileWriter* writer = nullptr);

// Position of the last entry whose link equals `folder` without regard to letter case.
std::optional<std::size_t> findEntryByLink(const Catalogue& catalogue, std::string_view folder);

// Positions of the entries a user means by `nameOrFolder`: those whose name equals it,
// or else those whose link equals it without regard to letter case or to separators
// at the end of either.
std::vector<std::size_t> findEntriesByNameOrFolder(const Catalogue& catalogue,
                                                   std::string_view nameOrFolder);

// Position of the entry whose folder holds `document` (at any depth), the deepest such
// folder when several do; of equally deep ones the last. Letter case is ignored, as
// findEntryByLink does; none when no entry's folder holds the document.
std::optional<std::size_t> findEntryHoldingDocument(const Catalogue& catalogue,
                                                    std::string_view document);

}  // namespace tessaly
