// Latin-1 mapping: which characters pass, which get an ASCII form, which vanish.
#include "converters/common/latin1.h"

#include <gtest/gtest.h>

namespace tessaly {
namespace {

// Checks appendLatin1 against a table of code points and the bytes each must add, where an empty
// string means the character is dropped, and then windows1252ToUnicode on single bytes.
struct MappingCase {
  char32_t codePoint;
  const char* expected;
};

TEST(Latin1Test, MapsCodePointsToLatin1OrReadableFallbacks) {
  const MappingCase cases[] = {
      {U'a', "a"},          {U'\u00E4', "\xE4"},  {U'\u00DF', "\xDF"},  {U'\u00FF', "\xFF"},
      {U'\u00A0', " "},     {U'\t', " "},         {U'\u2003', " "},     {U'\u00AD', "\xAD"},
      {U'\uFB01', "fi"},    {U'\uFB02', "fl"},    {U'\uFB03', "ffi"},   {U'\uFB00', "ff"},
      {U'\u201E', "\""},    {U'\u201C', "\""},    {U'\u2019', "'"},     {U'\u2013', "-"},
      {U'\u2014', "-"},     {U'\u2212', "-"},     {U'\u20AC', "EUR"},   {U'\u2026', "..."},
      {U'\u0152', "OE"},    {U'\u0161', "s"},     {U'\u010D', "c"},     {U'\u0142', "l"},
      {U'\u0151', "o"},     {U'\u0131', "i"},     {U'\uFF21', "A"},     {U'\u2122', "(TM)"},
      {U'\u0007', ""},      {U'\u0085', ""},      {U'\u007F', ""},      {U'\u03B1', ""},
      {U'\u4E2D', ""},      {U'\u200B', ""},      {U'\U0001F600', ""},
  };
  // Each case needs a fresh string, since appendLatin1 adds to what is there. The cast makes a
  // failure print the code point as a number, in hex as in the usual U+ notation.
  for (const MappingCase& c : cases) {
    std::string out;
    appendLatin1(out, c.codePoint);
    EXPECT_EQ(out, c.expected) << "U+" << std::hex << static_cast<unsigned>(c.codePoint);
  }
}

// Covers the first and last entries of the 0x80 to 0x9F table, an undefined byte, and bytes
// outside the table that map to themselves.
TEST(Latin1Test, DecodesWindows1252Bytes) {
  EXPECT_EQ(windows1252ToUnicode(0x80), U'\u20AC');
  EXPECT_EQ(windows1252ToUnicode(0x84), U'\u201E');
  EXPECT_EQ(windows1252ToUnicode(0x96), U'\u2013');
  EXPECT_EQ(windows1252ToUnicode(0x9F), U'\u0178');
  EXPECT_EQ(windows1252ToUnicode(0x81), 0u);
  EXPECT_EQ(windows1252ToUnicode(0xE4), U'\u00E4');
  EXPECT_EQ(windows1252ToUnicode('A'), U'A');
}

}  // namespace
}  // namespace tessaly
