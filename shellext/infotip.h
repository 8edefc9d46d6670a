// SPDX-License-Identifier: GPL-3.0-or-later
// The summary tooltip's text without the shell: size limit, folders below the install
// root, the summarizer call (never two at once) and the heading.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>

namespace tessaly {

// Documents of this many bytes or more are not summarized.
inline constexpr std::uint64_t kInfoTipSizeLimit = 1200000;
// The summary buffer handed to the summarizer, terminator included.
inline constexpr int kInfoTipSummarySize = 3000;

inline constexpr const char* kInfoTipHeading = "Tessaly-Summary:";
inline constexpr const char* kInfoTipTooLarge = "FileSize > 300 KB, Summary not available";

// A document opened for the tooltip: read in text mode, writers kept out while it is
// open; `length` in bytes. BuildInfoTip closes `file`.
struct OpenedDocument {
  std::FILE* file = nullptr;
  std::uint64_t length = 0;
};

// Opens a document for the tooltip; none when it cannot be opened.
using DocumentOpener = std::function<std::optional<OpenedDocument>(const std::string&)>;

// Opens with the C library in text mode (no sharing rule beyond the system's own).
std::optional<OpenedDocument> openDocumentPlainly(const std::string& documentPath);

// The tooltip text for documentPath, or none when the document cannot be opened:
// "Tessaly-Summary:" alone for an empty document, else the heading, "\n" and either the
// size text (length >= kInfoTipSizeLimit) or what summarizeDocument leaves in its
// buffer (two sentences in document order, quiet; or its message). installRoot may be
// empty (no registry value): the program folder is then "<sep>DeskLore<sep>". A
// document read through a converter gets a scratch file of its own in <root><sep>tmp,
// named tescnv-<unique part>.html and removed before the call returns. Safe for
// concurrent use; calls run side by side.
std::optional<std::string> BuildInfoTip(const std::string& documentPath,
                                        const std::string& installRoot,
                                        const DocumentOpener& openDocument = openDocumentPlainly);

}  // namespace tessaly
