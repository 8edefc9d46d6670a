// Unicode and Windows-1252 to Latin-1 mapping with readable fallbacks.
#include "converters/common/latin1.h"

#include <array>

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

// Indexed by the byte minus 0x80, so 0x84 reads entry 4, U+201E. Zero marks a byte that has no
// character.
constexpr std::array<char16_t, 32> kWindows1252High = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Characters that need more than a base letter. Returns nullptr when cp has no entry.
const char* spelledOut(char32_t cp) {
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
    // The one result in this switch outside ASCII: bullets become the Latin-1 middle dot, byte
    // 0xB7.
    case 0x2022: case 0x2219: case 0x25CF: case 0x25E6: return "\xB7";
    case 0x2039: return "<";
    case 0x203A: return ">";
    case 0x2044: case 0x2215: return "/";
    // The leading space keeps the sign apart from its number: 5 followed by U+2030 becomes "5
    // o/oo".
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

// The first range stops at U+200A, so the zero-width space U+200B is no space here and
// appendLatin1 drops it.
bool isUnicodeSpace(char32_t cp) {
  return (cp >= 0x2000 && cp <= 0x200A) || cp == 0x202F || cp == 0x205F || cp == 0x3000 ||
         cp == 0x2028 || cp == 0x2029 || cp == 0x1680;
}

}  // namespace

// The first rule that matches wins, so the order of the checks matters. One code point adds from
// zero to five bytes, and what out already holds is kept.
void appendLatin1(std::string& out, char32_t cp) {
  if (cp == '\t' || cp == '\n' || cp == '\r' || cp == 0xA0 || isUnicodeSpace(cp)) {
    out.push_back(' ');
    return;
  }
  // Bytes 0x7F to 0x9F are left out of both ranges; they match no later rule either and so add
  // nothing.
  if ((cp >= 0x20 && cp < 0x7F) || (cp > 0xA0 && cp <= 0xFF)) {
    out.push_back(static_cast<char>(static_cast<unsigned char>(cp)));
    return;
  }
  // Must come before the table lookup, because the table holds a plain letter for some of these
  // characters: U+01C5 would give "D" there instead of "Dz".
  if (const char* text = spelledOut(cp)) {
    out += text;
    return;
  }
  // The array's size includes the terminating zero, hence the minus one; the last code point
  // covered is U+024F. For example, U+0161 reads index 0x61, which holds "s".
  if (cp >= 0x100 && cp < 0x100 + sizeof(kLatinExtendedBase) - 1) {
    char base = kLatinExtendedBase[cp - 0x100];
    if (base != '.') out.push_back(base);
    return;
  }
  // Fullwidth ASCII forms keep their meaning as plain ASCII.
  if (cp >= 0xFF01 && cp <= 0xFF5E) out.push_back(static_cast<char>(cp - 0xFF01 + 0x21));
  // Everything else (control characters, other scripts, symbols) has no Latin-1 form.
}

char32_t windows1252ToUnicode(unsigned char b) {
  // Only 0x80 to 0x9F differ from Latin-1, so the 32 entries cover every index reached here. An
  // undefined byte gives 0, for which appendLatin1 adds nothing.
  if (b >= 0x80 && b < 0xA0) return kWindows1252High[b - 0x80];
  return b;
}

}  // namespace tessaly
