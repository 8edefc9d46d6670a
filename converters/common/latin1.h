// Maps Unicode code points and Windows-1252 bytes to ISO-8859-1 text, the only
// character set the text readers understand.
#pragma once

#include <string>

namespace tessaly {

// Appends the Latin-1 form of code point cp to out:
// - printable Latin-1 characters (32..126, 160..255) as themselves; the no-break space
//   (160) becomes a plain space, since the readers do not count byte 160 as white space;
// - tab, line feed, carriage return and the Unicode space characters as one space;
// - ligatures spelled out ("fi"), typographic quotes, dashes and the minus sign as ASCII,
//   the euro sign as "EUR", letters with diacritics outside Latin-1 as their base letter;
// - other control characters and characters without a sensible form: nothing.
// The soft hyphen (173) is kept so that layout code can see hyphenation points; the
// HTML writer drops it.
void appendLatin1(std::string& out, char32_t cp);

// The Unicode code point of byte b in Windows-1252 (identical to Latin-1 outside
// 128..159). The five bytes Windows-1252 leaves undefined map to 0.
char32_t windows1252ToUnicode(unsigned char b);

}  // namespace tessaly
