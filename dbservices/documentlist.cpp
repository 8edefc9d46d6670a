// SPDX-License-Identifier: GPL-3.0-or-later
// Writing and reading "TesAPICmd.xml" with fixed line templates and the tag scanner.
#include "dbservices/documentlist.h"

#include "dbservices/listformat.h"
#include "dbservices/tagscanner.h"
#include "platform/files.h"

namespace tessaly {
namespace {

enum DocumentField { kId, kName, kLink, kHtmlResult, kContent };

const TagSet& documentListTags() {
  static const TagSet tags{"doclist", "document", {"id", "name", "link", "htmlresult", "content"}};
  return tags;
}

}  // namespace

std::string formatDocumentList(const std::vector<std::string>& paths) {
  std::string text;
  appendListHeader(text, "doclist", "Konverter.dtd");
  for (const std::string& path : paths) {
    appendListLine(text, "  <document>");
    appendListLine(text, "    <id></id>");
    appendListLine(text, "    <name><![CDATA[]]></name>");
    appendListLine(text, "    <link><![CDATA[", path, "]]></link>");
    appendListLine(text, "    <htmlresult><![CDATA[]]></htmlresult>");
    appendListLine(text, "    <content><![CDATA[]]></content>");
    appendListLine(text, "  </document>");
  }
  appendListLine(text, "</doclist>");
  return text;
}

bool writeDocumentList(const std::vector<std::string>& paths, const std::string& path) {
  return writeDocumentListFile(paths, path).ok();
}

platform::FileStatus writeDocumentListFile(const std::vector<std::string>& paths,
                                           const std::string& path, platform::FileWriter* writer) {
  return platform::writeWholeFile(platform::fileWriterOr(writer), path, formatDocumentList(paths));
}

DocumentList parseDocumentList(std::string_view text, std::string_view tempFolder) {
  DocumentList entries;
  for (const ScannedRecord& fields : scanRecords(text, documentListTags())) {
    DocumentListEntry entry;
    takeDocumentFields(fields, {kId, kName, kLink, kHtmlResult}, tempFolder, entry);
    entries.push_back(std::move(entry));
  }
  return entries;
}

DocumentList readDocumentList(const std::string& path, const std::string& tempFolder) {
  std::optional<std::string> text = readListFile(path);
  return text ? parseDocumentList(*text, tempFolder) : DocumentList();
}

}  // namespace tessaly
