// SPDX-License-Identifier: GPL-3.0-or-later
// The single-byte code pages an RTF document may name for its \'hh bytes, and the
// Unicode code point of a byte in each.
#pragma once

namespace tessaly {

// A code page this reader knows by number: Windows 1250, 1252, 1254, 1257, ISO-8859-1
// (28591), ISO-8859-15 (28605), DOS 437 and 850, Mac Roman (10000). Unknown is every
// other number, including the multi-byte East Asian code pages.
enum class CodePage { Windows1250, Windows1252, Windows1254, Windows1257, Latin1, Latin9,
                      Dos437, Dos850, MacRoman, Unknown };

// The code page of number, Unknown when it is none of the above.
CodePage codePageFromNumber(long number);

// The code page a font's \fcharsetN stands for; documentCodePage for 0 (ANSI) and 1
// (default), Unknown for a character set without a table here (Symbol, Greek, Cyrillic,
// East Asian ...).
CodePage codePageFromFontCharset(long charset, CodePage documentCodePage);

// The code point of byte b in page. Bytes below 0x80 are ASCII in every page; in an
// Unknown page, and for bytes a page leaves undefined, the result is U+FFFD, which the
// Latin-1 transliteration turns into a blank.
char32_t decodeCodePageByte(CodePage page, unsigned char b);

}  // namespace tessaly
