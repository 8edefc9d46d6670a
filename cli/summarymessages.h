// SPDX-License-Identifier: GPL-3.0-or-later
// The texts of `tessaly summary` in German and English, and how a message is filled in
// and put into the locale's encoding.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace tessaly::cli {

// Every text of the command, as ISO-8859-1 bytes. A {name} in a text is filled in by
// fillMessage. The messages after the help text follow "tessaly summary: ".
struct SummaryCommandTexts {
  const char* help;  // the text of --help
  const char* noSuchFile;  // {path}
  const char* folder;  // {path}
  const char* unreadable;  // {path}
  const char* typeNotRead;  // {path}, {type}: the extension, as ".rtf"; {types}: the
                            // extensions that are read, as ".htm .html ..."
  const char* noExtension;  // {path}, {types}
  const char* noText;  // {path}
  const char* nothingLeft;  // {path}
  const char* noScratch;  // {path}, {pattern}: the scratch file's pattern, {reason}
  const char* unknownOption;  // {option}
  const char* needsValue;  // {option}
  const char* badCount;  // {value}
  const char* badPercent;  // {value}
  const char* noFile;
  const char* twoFiles;  // {first}, {second}
};

// German under a German locale for messages (messagesInGerman), else English.
const SummaryCommandTexts& summaryCommandTexts();

// text in the locale's encoding (textForOutput) with each {name} replaced by its value.
// The values are inserted as they are: paths and options keep their file-system bytes.
std::string fillMessage(const char* text,
                        const std::vector<std::pair<std::string, std::string>>& values = {});

}  // namespace tessaly::cli
