// SPDX-License-Identifier: GPL-3.0-or-later
// Maps Unicode code points and Windows-1252 and ISO-8859-15 bytes to ISO-8859-1 text,
// the only character set the text readers understand. Shared by the readers' decoding
// step and the converter programs.
#pragma once

#include <string>

namespace tessaly {

// Appends the Latin-1 form of code point cp to out:
// - printable Latin-1 characters (32..126, 160..255) as themselves; the no-break space
//   (160) becomes a plain space, since the readers do not count byte 160 as white space;
// - tab, line feed, carriage return and the Unicode space characters as one space;
// - ligatures spelled out ("fi"), typographic quotes, dashes and the minus sign as ASCII,
//   the euro sign as "EUR", letters with diacritics outside Latin-1 as their base letter;
// - control and formatting characters (zero-width marks, byte-order mark, variation
//   selectors, combining marks, emoji modifiers): nothing;
// - every other character without a Latin-1 form (other scripts such as Greek,
//   Cyrillic or CJK, symbols, emoji): one space, so that it separates words instead of
//   gluing its neighbours together.
// The soft hyphen (173) is kept so that layout code can see hyphenation points; the
// HTML writer drops it.
void appendLatin1(std::string& out, char32_t cp);

// The Unicode code point of byte b in Windows-1252 (identical to Latin-1 outside
// 128..159). The five bytes Windows-1252 leaves undefined map to 0.
char32_t windows1252ToUnicode(unsigned char b);

// Every byte of latin1 read as ISO-8859-1 and written as UTF-8 (bytes below 0x80 stay).
std::string latin1ToUtf8(const std::string& latin1);

// The Unicode code point of byte b in ISO-8859-15 (identical to Latin-1 but for eight
// bytes: the euro sign, the S, Z and OE with marks, and Y with diaeresis).
char32_t latin9ToUnicode(unsigned char b);

// True for the combining diacritical marks U+0300..U+036F.
bool isCombiningMark(char32_t cp);

// The Latin-1 letter that base followed by the combining mark makes ("a" + U+0308 is
// "\xE4"), or 0 when that pair has no precomposed Latin-1 form.
char32_t composeLatin1(char32_t base, char32_t mark);

}  // namespace tessaly
