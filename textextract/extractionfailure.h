// SPDX-License-Identifier: GPL-3.0-or-later
// Why text extraction gave a document no text, in words for the user: the cause that
// the bare result of textExtract leaves out.
#pragma once

#include <string>

#include "engine/records.h"
#include "textextract/textextract.h"

namespace tessaly {

// Why content that textExtract refused (ConverterRun::refused) was not read, without a
// leading "it is": "a JPEG image, not a document", "an Excel 97-2003 workbook (.xls), a
// type this program does not read", "an encrypted Office document, which cannot be read
// without its password".
std::string describeRefusedContent(FileType content);

// The cause, one line without the document's path (for "<path>: <cause>"), when doc
// ended without a sentence after textExtract(doc, ..., table, &run) returned result;
// empty when doc has sentences. run is as textExtract left it (default-constructed
// when textExtract was not given it).
std::string extractionFailure(const DocumentRecord& doc, short result, const ConverterRun& run,
                              ExtensionTable table);

}  // namespace tessaly
