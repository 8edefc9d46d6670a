// SPDX-License-Identifier: GPL-3.0-or-later
// The document list file "TesAPICmd.xml": the documents a build of the finder indexes,
// in the order the engine appends their records.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "retrieval/doclist.h"
#include "platform/filewriter.h"

namespace tessaly {

// The file text for the documents at `paths`: header lines, seven lines per document
// with the path as link and id, name, htmlresult and content empty, "</doclist>";
// lines end in kListLineEnd.
std::string formatDocumentList(const std::vector<std::string>& paths);

// Writes formatDocumentList(paths) to `path`, replacing the old file. False when the
// file cannot be written completely.
bool writeDocumentList(const std::vector<std::string>& paths, const std::string& path);

// writeDocumentList through `writer` (the default writer when null), with the cause of
// a failure; a file that could not be written completely is removed.
platform::FileStatus writeDocumentListFile(const std::vector<std::string>& paths,
                                           const std::string& path,
                                           platform::FileWriter* writer = nullptr);

// Entries of document-list text in file order: link, id and name as written (CDATA
// removed), htmlresult derived with tempFolder when the file leaves it empty; content
// is not kept. Damaged text gives what could be read.
DocumentList parseDocumentList(std::string_view text, std::string_view tempFolder);

// The document list file at `path`; empty when it cannot be read.
DocumentList readDocumentList(const std::string& path, const std::string& tempFolder);

}  // namespace tessaly
