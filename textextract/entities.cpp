// SPDX-License-Identifier: GPL-3.0-or-later
// The character reference table of the HTML reader: 100 rows searched top to bottom.
#include "textextract/entities.h"

#include <cstring>

namespace tessaly {

namespace {

// Turns the text of an HTML character reference into one Latin-1 byte value. Each row of a
// constant table pairs a name and a decimal form with the same byte, and decodeEntity walks the
// rows until either spelling equals its argument. Nothing is built or changed at run time, so
// calls need no set-up and may come in any order.
struct EntityRow {
  const char* name;
  // Compared as text, never parsed as a number, so it has to spell out the same value as byte; no
  // check ties the two together.
  const char* numericForm;
  // Held as an int, since values up to 255 do not fit a signed char.
  int byte;
};

// The non-breaking space is an ordinary space here, so that it separates words; the
// Latin-1 rows are the HTML 4.01 names of the bytes 161..255 in ascending order.
constexpr EntityRow kEntityRows[] = {
    {"nbsp", "#32", 32},
    {"quot", "#34", 34},
    {"amp", "#38", 38},
    {"lt", "#60", 60},
    {"gt", "#62", 62},
    {"iexcl", "#161", 161},
    {"cent", "#162", 162},
    {"pound", "#163", 163},
    {"curren", "#164", 164},
    {"yen", "#165", 165},
    {"brvbar", "#166", 166},
    {"sect", "#167", 167},
    {"uml", "#168", 168},
    {"copy", "#169", 169},
    {"ordf", "#170", 170},
    {"laquo", "#171", 171},
    {"not", "#172", 172},
    {"shy", "#173", 173},
    {"reg", "#174", 174},
    {"macr", "#175", 175},
    {"deg", "#176", 176},
    {"plusmn", "#177", 177},
    {"sup2", "#178", 178},
    {"sup3", "#179", 179},
    {"acute", "#180", 180},
    {"micro", "#181", 181},
    {"para", "#182", 182},
    {"middot", "#183", 183},
    {"cedil", "#184", 184},
    {"sup1", "#185", 185},
    {"ordm", "#186", 186},
    {"raquo", "#187", 187},
    {"frac14", "#188", 188},
    {"frac12", "#189", 189},
    {"frac34", "#190", 190},
    {"iquest", "#191", 191},
    {"Agrave", "#192", 192},
    {"Aacute", "#193", 193},
    {"Acirc", "#194", 194},
    {"Atilde", "#195", 195},
    {"Auml", "#196", 196},
    {"Aring", "#197", 197},
    {"AElig", "#198", 198},
    {"Ccedil", "#199", 199},
    {"Egrave", "#200", 200},
    {"Eacute", "#201", 201},
    {"Ecirc", "#202", 202},
    {"Euml", "#203", 203},
    {"Igrave", "#204", 204},
    {"Iacute", "#205", 205},
    {"Icirc", "#206", 206},
    {"Iuml", "#207", 207},
    {"ETH", "#208", 208},
    {"Ntilde", "#209", 209},
    {"Ograve", "#210", 210},
    {"Oacute", "#211", 211},
    {"Ocirc", "#212", 212},
    {"Otilde", "#213", 213},
    {"Ouml", "#214", 214},
    {"times", "#215", 215},
    {"Oslash", "#216", 216},
    {"Ugrave", "#217", 217},
    {"Uacute", "#218", 218},
    {"Ucirc", "#219", 219},
    {"Uuml", "#220", 220},
    {"Yacute", "#221", 221},
    {"THORN", "#222", 222},
    {"szlig", "#223", 223},
    {"agrave", "#224", 224},
    {"aacute", "#225", 225},
    {"acirc", "#226", 226},
    {"atilde", "#227", 227},
    {"auml", "#228", 228},
    {"aring", "#229", 229},
    {"aelig", "#230", 230},
    {"ccedil", "#231", 231},
    {"egrave", "#232", 232},
    {"eacute", "#233", 233},
    {"ecirc", "#234", 234},
    {"euml", "#235", 235},
    {"igrave", "#236", 236},
    {"iacute", "#237", 237},
    {"icirc", "#238", 238},
    {"iuml", "#239", 239},
    {"eth", "#240", 240},
    {"ntilde", "#241", 241},
    {"ograve", "#242", 242},
    {"oacute", "#243", 243},
    {"ocirc", "#244", 244},
    {"otilde", "#245", 245},
    {"ouml", "#246", 246},
    {"divide", "#247", 247},
    {"oslash", "#248", 248},
    {"ugrave", "#249", 249},
    {"uacute", "#250", 250},
    {"ucirc", "#251", 251},
    {"uuml", "#252", 252},
    {"yacute", "#253", 253},
    {"thorn", "#254", 254},
    {"yuml", "#255", 255},
};
// Adding or removing a row without changing kEntityRowCount to match stops the build here.
static_assert(sizeof(kEntityRows) / sizeof(kEntityRows[0]) == kEntityRowCount);

}  // namespace

// The name must be a zero-terminated string without the ampersand or semicolon, as no row contains
// them.
int decodeEntity(const char* name) {
  for (const EntityRow& row : kEntityRows) {
    // Both comparisons are exact and case-sensitive: "Auml" gives 196 but "auml" gives 228. "#228"
    // also gives 228, while "#0228" and "#xE4" match no row.
    if (std::strcmp(row.name, name) == 0 || std::strcmp(row.numericForm, name) == 0) {
      return row.byte;
    }
  }
  // No row holds a negative byte, so -1 cannot be mistaken for a result; test for it before
  // narrowing to char, where 255 may also become -1.
  return -1;
}

}  // namespace tessaly
