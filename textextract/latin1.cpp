// SPDX-License-Identifier: GPL-3.0-or-later
// Unicode, Windows-1252 and ISO-8859-15 to Latin-1 mapping with readable fallbacks.
#include "textextract/latin1.h"

#include <array>
#include <cstddef>
#include <iterator>

namespace tessaly {
namespace {

// Base letters of U+0100..U+024F; '.' marks characters with no single-letter form (handled
// by the switch below or dropped). Derived from the canonical decompositions.
constexpr const char kLatinExtendedBase[] =
    "AaAaAaCcCcCcCcDdDdEeEeEeEeEeGgGgGgGgHhHhIiIiIiIiIi..JjKk.LlLlLlL"
    "lLlNnNnNn...OoOoOo..RrRrRrSsSsSsSsTtTtTtUuUuUuUuUuUuWwYyYZzZzZzs"
    "bBBb...Cc.DDd....FfG...IKkl..NnOOo..Pp.....tTtTUu.VYyZz........."
    ".....D..L..N.AaIiOoUuUuUuUuUu.AaAa..GgGgKkOoOo..j.D.Gg..NnAa..Oo"
    "AaAaEeEeIiIiOoOoRrRrUuUuSsTt..HhNd..ZzAaEeOoOoOoOoYylntj..ACcLTs"
    "z..B..EeJj.qRrYy";

// Indexed by byte - 0x80, so the order is fixed: 0x96 reads index 22, U+2013. The zeros hold the
// places of the undefined bytes 0x81, 0x8D, 0x8F, 0x90 and 0x9D.
constexpr std::array<char16_t, 32> kWindows1252High = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Characters that need more than a base letter. Returns nullptr when cp has no entry.
const char* spelledOut(char32_t cp) {
  // The results are Latin-1 bytes, not UTF-8; the middle dot "\xB7" is the one that is not plain
  // ASCII.
  switch (cp) {
    case 0x0132: return "IJ";
    case 0x0133: return "ij";
    case 0x0152: return "OE";
    case 0x0153: return "oe";
    case 0x0149: return "'n";
    case 0x014A: return "N";
    case 0x014B: return "n";
    case 0x01C4: case 0x01F1: return "DZ";
    case 0x01C5: case 0x01F2: return "Dz";
    case 0x01C6: case 0x01F3: return "dz";
    case 0x01C7: return "LJ";
    case 0x01C8: return "Lj";
    case 0x01C9: return "lj";
    case 0x01CA: return "NJ";
    case 0x01CB: return "Nj";
    case 0x01CC: return "nj";
    case 0x02C6: return "^";
    case 0x02DC: return "~";
    case 0x02BC: case 0x2018: case 0x2019: case 0x201A: case 0x201B: case 0x2032:
      return "'";
    case 0x201C: case 0x201D: case 0x201E: case 0x201F: case 0x2033: return "\"";
    case 0x2010: case 0x2011: case 0x2012: case 0x2013: case 0x2014: case 0x2015:
    case 0x2212: case 0x2043:
      return "-";
    case 0x2026: return "...";
    case 0x2022: case 0x2219: case 0x25CF: case 0x25E6: return "\xB7";
    case 0x2039: return "<";
    case 0x203A: return ">";
    case 0x2044: case 0x2215: return "/";
    // The leading space keeps the sign apart from its number: 5 followed by U+2030 reads "5 o/oo".
    case 0x2030: return " o/oo";
    case 0x2122: return "(TM)";
    case 0x20AC: return "EUR";
    case 0x2116: return "No.";
    case 0x2190: return "<-";
    case 0x2192: return "->";
    case 0x2264: return "<=";
    case 0x2265: return ">=";
    case 0x2260: return "!=";
    case 0x2248: return "~";
    case 0x221E: return "oo";
    case 0xFB00: return "ff";
    case 0xFB01: return "fi";
    case 0xFB02: return "fl";
    case 0xFB03: return "ffi";
    case 0xFB04: return "ffl";
    case 0xFB05: case 0xFB06: return "st";
    default: return nullptr;
  }
}

// The eight bytes where ISO-8859-15 differs from Latin-1, and what they stand for.
struct Latin9Byte {
  unsigned char byte;
  char16_t codePoint;
};
constexpr Latin9Byte kLatin9Differences[] = {
    {0xA4, 0x20AC}, {0xA6, 0x0160}, {0xA8, 0x0161}, {0xB4, 0x017D},
    {0xB8, 0x017E}, {0xBC, 0x0152}, {0xBD, 0x0153}, {0xBE, 0x0178}};

// Latin-1 letters 0xC0..0xFF as base letter plus combining mark; 0 where the letter has
// no such decomposition (AE, ETH, the multiplication sign, O with stroke, THORN, sharp s).
struct Decomposition {
  char base;
  char16_t mark;
};
constexpr char16_t kGrave = 0x300, kAcute = 0x301, kCircumflex = 0x302, kTilde = 0x303,
                   kDiaeresis = 0x308, kRing = 0x30A, kCedilla = 0x327;
// The position is the data: entry i describes letter 0xC0 + i, and composeLatin1 computes its
// result from i. The {0, 0} entries must stay, or the letters after them would shift; 'a' with
// diaeresis sits at index 36 and so means 0xE4.
constexpr Decomposition kLatin1Decompositions[64] = {
    {'A', kGrave}, {'A', kAcute}, {'A', kCircumflex}, {'A', kTilde}, {'A', kDiaeresis},
    {'A', kRing},  {0, 0},        {'C', kCedilla},    {'E', kGrave}, {'E', kAcute},
    {'E', kCircumflex}, {'E', kDiaeresis}, {'I', kGrave}, {'I', kAcute}, {'I', kCircumflex},
    {'I', kDiaeresis}, {0, 0},     {'N', kTilde},      {'O', kGrave}, {'O', kAcute},
    {'O', kCircumflex}, {'O', kTilde}, {'O', kDiaeresis}, {0, 0},    {0, 0},
    {'U', kGrave}, {'U', kAcute}, {'U', kCircumflex}, {'U', kDiaeresis}, {'Y', kAcute},
    {0, 0},        {0, 0},
    {'a', kGrave}, {'a', kAcute}, {'a', kCircumflex}, {'a', kTilde}, {'a', kDiaeresis},
    {'a', kRing},  {0, 0},        {'c', kCedilla},    {'e', kGrave}, {'e', kAcute},
    {'e', kCircumflex}, {'e', kDiaeresis}, {'i', kGrave}, {'i', kAcute}, {'i', kCircumflex},
    {'i', kDiaeresis}, {0, 0},     {'n', kTilde},      {'o', kGrave}, {'o', kAcute},
    {'o', kCircumflex}, {'o', kTilde}, {'o', kDiaeresis}, {0, 0},    {0, 0},
    {'u', kGrave}, {'u', kAcute}, {'u', kCircumflex}, {'u', kDiaeresis}, {'y', kAcute},
    {0, 0},        {'y', kDiaeresis}};

// Characters that carry no text of their own: dropping them keeps words whole.
bool isInvisible(char32_t cp) {
  // Tab, line feed and carriage return are left out because they separate words. U+2028 and
  // U+2029, between two of the ranges here, belong to isUnicodeSpace for the same reason.
  return (cp < 0x20 && cp != '\t' && cp != '\n' && cp != '\r') || (cp >= 0x7F && cp < 0xA0) ||
         isCombiningMark(cp) || cp == 0x034F || (cp >= 0x1AB0 && cp <= 0x1AFF) ||
         (cp >= 0x1DC0 && cp <= 0x1DFF) || (cp >= 0x200B && cp <= 0x200F) ||
         (cp >= 0x202A && cp <= 0x202E) || (cp >= 0x2060 && cp <= 0x2064) ||
         (cp >= 0x20D0 && cp <= 0x20FF) || (cp >= 0xFE00 && cp <= 0xFE0F) ||
         (cp >= 0xFE20 && cp <= 0xFE2F) || cp == 0xFEFF || (cp >= 0x1F3FB && cp <= 0x1F3FF) ||
         (cp >= 0xE0000 && cp <= 0xE01EF);
}

// The first range stops at U+200A: U+200B has no width and is dropped by isInvisible instead of
// becoming a blank.
bool isUnicodeSpace(char32_t cp) {
  return (cp >= 0x2000 && cp <= 0x200A) || cp == 0x202F || cp == 0x205F || cp == 0x3000 ||
         cp == 0x2028 || cp == 0x2029 || cp == 0x1680;
}

}  // namespace

// The first matching test wins, so the order runs from exact forms to approximations and ends with
// the blank. One call can append nothing, one byte or several.
void appendLatin1(std::string& out, char32_t cp) {
  // White space is folded to a blank one character at a time; runs are not collapsed here.
  if (cp == '\t' || cp == '\n' || cp == '\r' || cp == 0xA0 || isUnicodeSpace(cp)) {
    out.push_back(' ');
    return;
  }
  // 0x7F..0x9F are left out and reach isInvisible below, which drops them. The soft hyphen 0xAD
  // passes through here.
  if ((cp >= 0x20 && cp < 0x7F) || (cp > 0xA0 && cp <= 0xFF)) {
    out.push_back(static_cast<char>(static_cast<unsigned char>(cp)));
    return;
  }
  // Must come before the base-letter table, which also has entries for some of these: U+01C5 would
  // give "D" there instead of "Dz".
  if (const char* text = spelledOut(cp)) {
    out += text;
    return;
  }
  // sizeof counts the terminating zero, hence the - 1: 0x150 entries, the last for U+024F. U+0161
  // reads index 0x61, an 's'.
  if (cp >= 0x100 && cp < 0x100 + sizeof(kLatinExtendedBase) - 1) {
    char base = kLatinExtendedBase[cp - 0x100];
    if (base != '.') {
      out.push_back(base);
    } else if (!isInvisible(cp)) {
      // A letter with neither a base letter nor a spelling, such as U+0138, becomes a blank.
      out.push_back(' ');
    }
    return;
  }
  // Fullwidth ASCII forms keep their meaning as plain ASCII.
  if (cp >= 0xFF01 && cp <= 0xFF5E) {
    // U+FF21 gives 0x20 + 0x21 = 0x41, "A".
    out.push_back(static_cast<char>(cp - 0xFF01 + 0x21));
    return;
  }
  // Has to precede the final blank, or a zero-width joiner or byte-order mark inside a word would
  // split it.
  if (isInvisible(cp)) {
    return;
  }
  // Other scripts, symbols and emoji: a blank keeps the words around them apart.
  out.push_back(' ');
}

char32_t windows1252ToUnicode(unsigned char b) {
  // An undefined byte such as 0x81 yields 0, which appendLatin1 drops as a control character.
  if (b >= 0x80 && b < 0xA0) return kWindows1252High[b - 0x80];
  return b;
}

std::string latin1ToUtf8(const std::string& latin1) {
  std::string utf8;
  // Only a lower bound: each byte from 0x80 up takes two bytes, so the string may still grow.
  utf8.reserve(latin1.size());
  // The unsigned type matters: where char is signed, bytes from 0x80 up would be negative and take
  // the ASCII branch.
  for (unsigned char c : latin1) {
    if (c < 0x80) {
      utf8 += static_cast<char>(c);
    } else {
      // Latin-1 code points are the byte values: two UTF-8 bytes for 0x80..0xFF.
      utf8 += static_cast<char>(0xC0 | (c >> 6));
      // The low six bits: 0xE4 becomes 0xC3 0xA4.
      utf8 += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return utf8;
}

char32_t latin9ToUnicode(unsigned char b) {
  for (const Latin9Byte& difference : kLatin9Differences) {
    if (difference.byte == b) return difference.codePoint;
  }
  // A byte not in the list has its own value as code point, as in Latin-1.
  return b;
}

// Covers the main block alone; isInvisible adds the further blocks of combining marks.
bool isCombiningMark(char32_t cp) { return cp >= 0x0300 && cp <= 0x036F; }

char32_t composeLatin1(char32_t base, char32_t mark) {
  // An accented base is refused, so a second mark on an already composed letter gives 0.
  if (base > 0x7F || !isCombiningMark(mark)) return 0;
  for (std::size_t index = 0; index < std::size(kLatin1Decompositions); ++index) {
    const Decomposition& entry = kLatin1Decompositions[index];
    if (entry.base != 0 && static_cast<char32_t>(entry.base) == base && entry.mark == mark) {
      // 'u' with U+0308 matches index 60, and 0xC0 + 60 is 0xFC.
      return static_cast<char32_t>(0xC0 + index);
    }
  }
  // Also reached by letters whose accented form lies outside Latin-1: 'Y' with diaeresis gives 0,
  // while 'y' gives 0xFF.
  return 0;
}

}  // namespace tessaly
