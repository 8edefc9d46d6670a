// SPDX-License-Identifier: GPL-3.0-or-later
// Opens an OpenDocument package (a zip archive): checks that it is one, that its text is
// not password-protected, and reads the two parts that hold text.
#pragma once

#include <string>
#include <string_view>

#include "converters/common/conversion.h"

namespace tessaly {

struct OdfParts {
  std::string mediaType;  // "application/vnd.oasis.opendocument.text", ...
  std::string content;    // content.xml
  std::string styles;     // styles.xml, empty when the package has none
};

// The package is OpenDocument when its mimetype entry, or failing that the manifest's
// root entry, names an "application/vnd.oasis.opendocument." type. Encrypted when the
// manifest gives content.xml (or styles.xml) encryption data, or the zip entry is
// encrypted; Unreadable, with a message naming the entry and the cause, for anything
// else that is wrong. The zip reader's default caps bound what is inflated.
ConversionOutcome readOdfParts(std::string_view archiveBytes, OdfParts& parts);

}  // namespace tessaly
