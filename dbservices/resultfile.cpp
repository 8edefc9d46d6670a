// SPDX-License-Identifier: GPL-3.0-or-later
// The result file reader: the tag scanner with the doclist tags and the vote field.
#include "dbservices/resultfile.h"

#include "dbservices/tagscanner.h"

namespace tessaly {
namespace {

enum ResultField { kId, kVote, kName, kLink, kHtmlResult, kContent };

const TagSet& resultTags() {
  static const TagSet tags{"doclist", "document",
                           {"id", "vote", "name", "link", "htmlresult", "content"}};
  return tags;
}

// The text inside the CDATA section, cut by position as the engine writes it.
std::string cdataInside(const std::string& element) {
  constexpr std::size_t kOpening = 9;  // "<![CDATA["
  constexpr std::size_t kClosing = 3;  // "]]>"
  if (element.size() <= kOpening + kClosing) {
    return {};
  }
  return element.substr(kOpening, element.size() - kOpening - kClosing);
}

}  // namespace

std::vector<RankEntry> parseResultFile(std::string_view text, std::string_view tempFolder) {
  std::vector<RankEntry> entries;
  for (const ScannedRecord& fields : scanRecords(text, resultTags())) {
    RankEntry entry;
    takeDocumentFields(fields, {kId, kName, kLink, kHtmlResult}, tempFolder, entry);
    entry.vote = fields[kVote];
    entry.content = cdataInside(fields[kContent]);
    entries.push_back(std::move(entry));
  }
  return entries;
}

std::vector<RankEntry> readResultFile(const std::string& path, const std::string& tempFolder) {
  std::optional<std::string> text = readListFile(path);
  return text ? parseResultFile(*text, tempFolder) : std::vector<RankEntry>();
}

}  // namespace tessaly
