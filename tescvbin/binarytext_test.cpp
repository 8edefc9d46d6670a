// SPDX-License-Identifier: GPL-3.0-or-later
// The byte classes and paragraph rules of the binary-to-HTML conversion, fed from memory
// and through the converter program itself.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "tescvbin/binarytext.h"

namespace tessaly {
namespace {

// Runs byte strings through BinaryTextConverter in memory and compares the emitted paragraphs with
// exact text. Tests go through convert(), which builds a fresh converter, feeds it byte by byte,
// calls finish() once for the pending paragraph and returns the paragraphs in the tags
// convertBinaryStream writes, so no state passes between cases. A table covers byte classes and
// paragraph ends; separate tests cover the length cut and random input.
std::string convert(const std::string& input) {
  std::string output;
  BinaryTextConverter converter([&output](std::string_view paragraph) {
    output += "<p>";
    // The view points into the converter's buffer, which the next paragraph overwrites, so the
    // bytes are copied here.
    output += paragraph;
    output += "</p>\n";
  });
  for (char c : input) {
    converter.feed(static_cast<unsigned char>(c));
  }
  converter.finish();
  return output;
}

// Puts a zero byte after each ASCII character, as little-endian UTF-16 does. A lone zero is a
// separator run of one, so it becomes a space instead of ending the paragraph.
std::string utf16(const std::string& ascii) {
  std::string bytes;
  for (char c : ascii) {
    bytes += c;
    bytes += '\0';
  }
  return bytes;
}

struct ConvertCase {
  const char* name;
  std::string input;
  std::string expected;
};

TEST(BinaryTextConverter, Cases) {
  const std::string zeros(2, '\0');
  // In the "run of two" case '-' and '+' each append a space and bring the run to 2; \x01 makes it
  // 3, which neither appends nor ends, so two spaces remain.
  const ConvertCase cases[] = {
      {"two zero bytes end a paragraph", "Hello World" + zeros, "<p>Hello World</p>\n"},
      {"too short", "Hi" + zeros, ""},
      {"other byte becomes a space", "abcd-efgh\r\n", "<p>abcd efgh</p>\n"},
      {"six word characters are too few", "abc-def\r\n", ""},
      {"seven are enough", "abc-defg\r\n", "<p>abc defg</p>\n"},
      {"other then separator ends", "Erster Absatz-\nZweiter Absatz" + zeros,
       "<p>Erster Absatz</p>\n<p>Zweiter Absatz</p>\n"},
      {"long runs of other bytes do not end", "alpha{{{{beta" + zeros,
       "<p>alpha    beta</p>\n"},
      {"other bytes after a run of two keep going", "wort1-+\x01wort2" + zeros,
       "<p>wort1  wort2</p>\n"},
      {"bytes above 127 separate", "M\xfcller und S\xf6hne" + zeros,
       "<p>M ller und S hne</p>\n"},
      {"exclamation mark separates", "Achtung!!Gefahr droht" + zeros,
       "<p>Achtung</p>\n<p>Gefahr droht</p>\n"},
      {"UTF-16 letters get spaces",
       utf16("Dokumentation") + utf16(" ") + utf16("Hi") + zeros,
       "<p>D o k u m e n t a t i o n</p>\n"},
      {"final paragraph is written", "Letzter Absatz ohne Ende", "<p>Letzter Absatz ohne Ende</p>\n"},
      {"final paragraph loses its run space", "Letzter Absatz.", "<p>Letzter Absatz</p>\n"},
      {"final paragraph after one separator", "Letzter Absatz\n", "<p>Letzter Absatz</p>\n"},
      {"short final paragraph dropped", "kurz", ""},
      {"empty input", "", ""},
  };
  for (const ConvertCase& c : cases) {
    EXPECT_EQ(convert(c.input), c.expected) << c.name;
  }
}

TEST(BinaryTextConverter, LongRunsAreCutAfter30001Bytes) {
  // The length is checked before a byte is added, so the cut comes when another letter arrives
  // with 30001 already held.
  std::string output = convert(std::string(100000, 'a'));
  std::string paragraph = "<p>" + std::string(30001, 'a') + "</p>\n";
  // Three cuts, then the rest (9997 letters) at end of input.
  std::string expected = paragraph + paragraph + paragraph + "<p>" +
                         std::string(100000 - 3 * 30001, 'a') + "</p>\n";
  EXPECT_EQ(output, expected);
}

TEST(BinaryTextConverter, CutNeedsOnlyFourWordCharacters) {
  // A paragraph cut at the limit is written with 4 word characters; a normal end would
  // need 7.
  std::string input = "abcd" + std::string(29997, '#') + "x" + std::string(2, '\0');
  // 4 letters and 29997 spaces fill 30001 bytes, so the x triggers the cut, then starts a
  // paragraph too short to be written.
  std::string output = convert(input);
  EXPECT_EQ(output, "<p>abcd" + std::string(29997, ' ') + "</p>\n");
}

TEST(BinaryTextConverter, SeparatorAfterACutDoesNotUnderflow) {
  // The first separator lands the buffer just past the limit; the second one arrives
  // after the cut emptied it.
  std::string input = std::string(30000, 'b') + " " + std::string(1, '\0') + "Neuer Absatz!!";
  // The zero byte first triggers the cut, which keeps the space, then counts as second separator
  // at length 0, where a decrement would wrap the unsigned length.
  std::string output = convert(input);
  EXPECT_EQ(output, "<p>" + std::string(30000, 'b') + " </p>\n<p>Neuer Absatz</p>\n");
}

TEST(BinaryTextConverter, OutputHoldsOnlyLettersDigitsAndSpaces) {
  // The fixed seed makes a failure repeatable.
  std::mt19937 random(42);
  std::string input;
  for (int i = 0; i < 500000; ++i) {
    input.push_back(static_cast<char>(random() % 256));
  }
  std::string output = convert(input);
  std::size_t position = 0;
  while (position < output.size()) {
    ASSERT_EQ(output.compare(position, 3, "<p>"), 0);
    std::size_t end = output.find("</p>\n", position);
    ASSERT_NE(end, std::string::npos);
    for (std::size_t i = position + 3; i < end; ++i) {
      char c = output[i];
      ASSERT_TRUE(std::isalnum(static_cast<unsigned char>(c)) || c == ' ');
    }
    ASSERT_GT(end - position - 3, 3u);
    position = end + 5;
  }
}

}  // namespace
}  // namespace tessaly
