// SPDX-License-Identifier: GPL-3.0-or-later
// Reading the engine's result file "RankOutput.xml" into the finder's hit list.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tessaly {

// One hit of the result file.
struct RankEntry {
  std::string id;          // document id; not shown
  std::string vote;        // similarity in percent as the engine wrote it, e.g. "87"
  std::string name;        // empty in the engine's file; not shown
  std::string link;        // full path of the similar document
  std::string htmlresult;  // derived by deriveHtmlResult; not shown
  std::string content;     // the stored summary sentence, as plain text
};

// Hits of result-file text in file order (best first as the engine writes them).
// content is the content element's text without its first nine characters
// ("<![CDATA[") and its last three ("]]>"). Damaged text gives what could be read.
std::vector<RankEntry> parseResultFile(std::string_view text, std::string_view tempFolder);

// The result file at `path`; empty when it cannot be read.
std::vector<RankEntry> readResultFile(const std::string& path, const std::string& tempFolder);

}  // namespace tessaly
