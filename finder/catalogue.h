// The DB catalogue file "dbdescription.xml": reading, writing and the look-ups the
// finder and the command line make in it.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "finder/dbrecord.h"
#include "platform/filewriter.h"

namespace tessaly {

// Entries of catalogue text in file order. Names, links and htmlresults lose their
// CDATA wrappers; an empty htmlresult is filled by deriveHtmlResult with tempFolder.
// The content element is not kept. Damaged text gives what could be read.
Catalogue parseCatalogue(std::string_view text, std::string_view tempFolder);

// The catalogue file at `path`; empty when it is missing, unreadable or empty.
Catalogue readCatalogue(const std::string& path, const std::string& tempFolder);

// The file text for `catalogue`: the header lines, seven lines per entry (content
// "Test"), "</dblist>"; values written as they are, lines ending in kListLineEnd.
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
// or else those whose link equals it without regard to letter case.
std::vector<std::size_t> findEntriesByNameOrFolder(const Catalogue& catalogue,
                                                   std::string_view nameOrFolder);

}  // namespace tessaly
