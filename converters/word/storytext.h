// SPDX-License-Identifier: GPL-3.0-or-later
// Turns the characters of one Word text story into paragraphs: Word's control
// characters become paragraph breaks or spaces, field codes are skipped and field
// results kept.
#pragma once

#include <string>
#include <vector>

namespace tessaly {

class StoryText {
 public:
  // Paragraphs are appended to paragraphs (Latin-1 text, never empty after cleaning
  // white space); the vector must outlive this object.
  explicit StoryText(std::vector<std::string>& paragraphs) : paragraphs_(paragraphs) {}

  // Feeds the next character of the story.
  // - 13 (paragraph end), 7 (table cell or row end), 12 (page or section break) and
  //   14 (column break) end the paragraph;
  // - 11 (line break), 9 (tab) and 160 become a space, 30 (non-breaking hyphen) "-",
  //   31 (optional hyphen) and other control characters nothing;
  // - 19, 20, 21 begin, separate and end a field: the code between 19 and 20 is
  //   skipped, the shown result between 20 and 21 is kept (also for nested fields).
  void put(char32_t c);

  // Ends the last paragraph. Call once after the last character.
  void finish() { endParagraph(); }

 private:
  void endParagraph();

  std::vector<std::string>& paragraphs_;
  std::string current_;
  std::vector<bool> fieldInResult_;  // one entry per open field
  std::size_t openFieldCodes_ = 0;   // open fields still in their code part
  std::size_t fieldsTooDeep_ = 0;    // fields opened beyond the depth limit, not tracked
};

}  // namespace tessaly
