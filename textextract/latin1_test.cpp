// SPDX-License-Identifier: GPL-3.0-or-later
// Latin-1 mapping: which characters pass, which get an ASCII form, which become a
// blank and which vanish; composition of combining marks; the single-byte charsets.
#include "textextract/latin1.h"

#include <gtest/gtest.h>

namespace tessaly {
namespace {

// An expected value of "" means that nothing is appended. Bytes such as "\xE4" are Latin-1, not
// UTF-8.
struct MappingCase {
  char32_t codePoint;
  const char* expected;
};

// Covers each outcome of appendLatin1: the character itself, a spelling, a base letter, a
// fullwidth form, a blank or nothing.
TEST(Latin1Test, MapsCodePointsToLatin1OrReadableFallbacks) {
  const MappingCase cases[] = {
      {U'a', "a"},          {U'\u00E4', "\xE4"},  {U'\u00DF', "\xDF"},  {U'\u00FF', "\xFF"},
      {U'\u00A0', " "},     {U'\t', " "},         {U'\u2003', " "},     {U'\u00AD', "\xAD"},
      {U'\uFB01', "fi"},    {U'\uFB02', "fl"},    {U'\uFB03', "ffi"},   {U'\uFB00', "ff"},
      {U'\u201E', "\""},    {U'\u201C', "\""},    {U'\u2019', "'"},     {U'\u2013', "-"},
      {U'\u2014', "-"},     {U'\u2212', "-"},     {U'\u20AC', "EUR"},   {U'\u2026', "..."},
      {U'\u0152', "OE"},    {U'\u0161', "s"},     {U'\u010D', "c"},     {U'\u0142', "l"},
      {U'\u0151', "o"},     {U'\u0131', "i"},     {U'\uFF21', "A"},     {U'\u2122', "(TM)"},
      {U'\u0144', "n"},     {U'\u0159', "r"},     {U'\u0153', "oe"},    {U'\u201A', "'"},
      {U'\u0007', ""},      {U'\u0085', ""},      {U'\u007F', ""},      {U'\u200B', ""},
      {U'\u200D', ""},      {U'\uFEFF', ""},      {U'\u0301', ""},      {U'\uFE0F', ""},
      {U'\U0001F3FB', ""},
      // Other scripts and symbols separate words.
      {U'\u03B1', " "},     {U'\u0416', " "},     {U'\u4E2D', " "},     {U'\u3042', " "},
      {U'\U0001F600', " "}, {U'\u2713', " "},     {U'\uFFFD', " "},
  };
  for (const MappingCase& c : cases) {
    // A fresh string for each case, since appendLatin1 adds to what is there and earlier output
    // would spoil the comparison.
    std::string out;
    appendLatin1(out, c.codePoint);
    // The cast makes the stream print a number, so a failure names the code point in hexadecimal.
    EXPECT_EQ(out, c.expected) << "U+" << std::hex << static_cast<unsigned>(c.codePoint);
  }
}

TEST(Latin1Test, DecodesWindows1252Bytes) {
  EXPECT_EQ(windows1252ToUnicode(0x80), U'\u20AC');
  EXPECT_EQ(windows1252ToUnicode(0x84), U'\u201E');
  EXPECT_EQ(windows1252ToUnicode(0x96), U'\u2013');
  // 0x9F is the last entry of the table, so a missing or extra entry before it would show here.
  EXPECT_EQ(windows1252ToUnicode(0x9F), U'\u0178');
  // One of the undefined bytes; 0 tells it apart from a real mapping.
  EXPECT_EQ(windows1252ToUnicode(0x81), 0u);
  // Bytes outside 0x80..0x9F bypass the table and keep their value.
  EXPECT_EQ(windows1252ToUnicode(0xE4), U'\u00E4');
  EXPECT_EQ(windows1252ToUnicode('A'), U'A');
}

TEST(Latin1Test, DecodesIso885915Bytes) {
  EXPECT_EQ(latin9ToUnicode(0xA4), U'\u20AC');
  EXPECT_EQ(latin9ToUnicode(0xBD), U'\u0153');
  EXPECT_EQ(latin9ToUnicode(0xBE), U'\u0178');
  EXPECT_EQ(latin9ToUnicode(0xE4), U'\u00E4');
  // 0xA3 lies next to the replaced 0xA4 and must stay as it is.
  EXPECT_EQ(latin9ToUnicode(0xA3), U'\u00A3');
}

// The pairs with a result come from both the upper-case and the lower-case half of the table,
// including its first entry (0xC0) and its last (0xFF).
TEST(Latin1Test, ComposesBaseLettersWithCombiningMarks) {
  struct ComposeCase {
    char32_t base;
    char32_t mark;
    char32_t expected;
  };
  // The refused pairs fail for different reasons: no table entry for the pair (c with caron, x
  // with diaeresis), a base above 0x7F, and a second character that is not a combining mark.
  const ComposeCase cases[] = {
      {U'a', 0x308, 0xE4}, {U'O', 0x308, 0xD6}, {U'u', 0x308, 0xFC}, {U'e', 0x301, 0xE9},
      {U'A', 0x300, 0xC0}, {U'n', 0x303, 0xF1}, {U'c', 0x327, 0xE7}, {U'a', 0x30A, 0xE5},
      {U'y', 0x308, 0xFF}, {U'Y', 0x301, 0xDD},
      // No precomposed Latin-1 form: the caller keeps the base letter alone.
      {U'c', 0x30C, 0}, {U'x', 0x308, 0}, {U'\u00E4', 0x301, 0}, {U'a', U'b', 0},
  };
  for (const ComposeCase& c : cases) {
    // The base is printed as a single byte, so U+00E4 appears in a failure message as a raw
    // Latin-1 byte.
    EXPECT_EQ(composeLatin1(c.base, c.mark), c.expected)
        << static_cast<char>(c.base) << " + U+" << std::hex << static_cast<unsigned>(c.mark);
  }
}

}  // namespace
}  // namespace tessaly
