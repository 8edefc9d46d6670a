// SPDX-License-Identifier: GPL-3.0-or-later
// The File Information Block at the start of a Word 97-2003 WordDocument stream: version,
// encryption, which table stream holds the piece table, and the text lengths.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace tessaly {

// Character counts of the text stories, in the order they follow each other in the
// document's character positions.
enum class Story { Main, Footnotes, Headers, Macros, Comments, Endnotes, TextBoxes, HeaderTextBoxes };
constexpr int kStoryCount = 8;

struct WordFib {
  std::uint16_t version = 0;  // nFib: 193 (0xC1) for Word 97 and later
  bool encrypted = false;     // password-protected (RC4 or XOR obfuscation)
  bool tableIsOne = false;    // piece table in "1Table" rather than "0Table"
  std::int32_t storyLength[kStoryCount] = {};  // characters per Story, >= 0
  std::uint32_t clxOffset = 0;                 // piece table position in the table stream
  std::uint32_t clxLength = 0;
};

// The first Word version this reader understands (Word 97); 101..105 are Word 6.0/95.
constexpr std::uint16_t kFirstWord97Version = 0xC0;

// Parses the FIB at the start of wordDocument. For an encrypted document only version
// and encrypted are filled (the rest of the FIB is scrambled). Returns nothing with a
// reason in error for a stream that is too short, has the wrong identifier, or holds
// negative lengths.
std::optional<WordFib> parseFib(std::span<const std::uint8_t> wordDocument, std::string& error);

}  // namespace tessaly
