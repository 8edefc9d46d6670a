// SPDX-License-Identifier: GPL-3.0-or-later
// Converts an Office Open XML document (Word, Excel or PowerPoint, also with macros and
// as templates) into paragraphs of Latin-1 text; the kind is taken from the package.
#pragma once

#include <string>
#include <string_view>

#include "converters/common/conversion.h"
#include "converters/common/paragraphsink.h"

namespace tessaly {

enum class OoxmlKind { kUnknown, kWordprocessing, kSpreadsheet, kPresentation };

// The kind a main part's content type names, kUnknown for others.
OoxmlKind ooxmlKindOfContentType(std::string_view contentType);

// Converts the package in documentBytes. The kind comes from the main part's content
// type (else from the folder of the main part: word/, xl/, ppt/), never from a file
// name. Encrypted: a password-protected document (a compound file that holds an
// EncryptedPackage stream) or an encrypted zip entry. Unreadable with a one-line cause
// for anything else that is not a readable package; paragraphs already handed to the
// sink then stay there, and the caller discards them.
ConversionOutcome convertOoxml(std::string_view documentBytes, ParagraphSink& sink);

// The document in the file at path, read into memory whole.
ConversionOutcome convertOoxmlFile(const std::string& path, ParagraphSink& sink);

}  // namespace tessaly
