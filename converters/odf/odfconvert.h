// SPDX-License-Identifier: GPL-3.0-or-later
// Converts OpenDocument text, spreadsheets and presentations (.odt .ott .ods .ots .odp
// .otp) into paragraphs of Latin-1 text.
#pragma once

#include <string>
#include <string_view>

#include "converters/common/conversion.h"
#include "converters/common/paragraphsink.h"

namespace tessaly {

// The document held in memory. Never throws; bounded by the zip reader's caps and the XML
// reader's nesting limit. Encrypted for a password-protected document; Unreadable, with
// a message naming the cause ("not an OpenDocument file: ...", "entry content.xml: CRC
// mismatch", "content.xml: line 3: ..."), for anything else. Paragraphs as
// convertOdfXml (odftext.h) gives them.
ConversionOutcome convertOdf(std::string_view documentBytes, ParagraphSink& sink);

// The document in the file at path, read whole into memory (files above 1 GiB are refused).
ConversionOutcome convertOdfFile(const std::string& path, ParagraphSink& sink);

}  // namespace tessaly
