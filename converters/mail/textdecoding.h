// SPDX-License-Identifier: GPL-3.0-or-later
// A mail's text bytes to Latin-1: the transfer encodings (base64, quoted-printable) and
// the charset a part or an encoded word names.
#pragma once

#include <string>
#include <string_view>

namespace tessaly {

// Decodes base64, ignoring line ends and blanks. Returns false (out holds what was
// decoded up to there) when the text holds another character outside the alphabet or
// ends in a broken group: a damaged body rather than text to guess at.
bool decodeBase64(std::string_view text, std::string& out);

// Decodes quoted-printable: "=XX" as the byte, "=" at a line end joins the lines,
// blanks at a line end dropped. A malformed "=" stays as it is, as readers show it.
std::string decodeQuotedPrintable(std::string_view text);

// Text in the charset called charsetName, as Latin-1 (textextract/latin1.h maps what lies
// outside it; line feeds and carriage returns stay as they are). Known are UTF-8, UTF-16, ISO-8859-1, ISO-8859-15, Windows-1252 and
// US-ASCII in their usual spellings. An empty name means undeclared: valid UTF-8 is read
// as UTF-8, anything else as Windows-1252, which is what such mail mostly is. Under any
// other name ASCII stays and every other byte becomes a blank, so words of a charset we
// cannot read are kept apart instead of turned into wrong letters.
std::string charsetToLatin1(std::string_view bytes, std::string_view charsetName);

// A header value with its RFC 2047 encoded words ("=?charset?B?...?=", "=?...?Q?...?=")
// decoded; white space between two adjacent encoded words is dropped, as the standard
// wants. The rest of the value is read as undeclared text (see charsetToLatin1). Only
// the first 64 KiB of a value are read.
std::string decodeHeaderValue(std::string_view value);

}  // namespace tessaly
