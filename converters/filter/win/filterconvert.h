// SPDX-License-Identifier: GPL-3.0-or-later
// Converts a document through the search filter the system registers for its extension.
#pragma once

#include <string>

#include "converters/common/conversion.h"
#include "converters/common/paragraphsink.h"

namespace tessaly {

// Looks up the filter for path's own extension in HKEY_CLASSES_ROOT, opens the document
// with it and hands its paragraphs to sink. Unreadable when the document is missing, when
// no filter is registered or it cannot be loaded (the message then says that a PDF reader
// with a search filter must be installed), or when the filter fails; Encrypted when the
// filter reports a password or denied access. Initialises COM on the calling thread for
// the time of the call.
ConversionOutcome convertWithSearchFilter(const std::string& path, ParagraphSink& sink);

}  // namespace tessaly
