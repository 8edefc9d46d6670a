// SPDX-License-Identifier: GPL-3.0-or-later
// Item markup of the DB list and the result list, from fixed templates.
#include "finder/itemmarkup.h"

#include "dbservices/tagscanner.h"
#include "textextract/textextract.h"

namespace tessaly {
namespace {

// The documents the summarizer reads show their summary; .xml files never have (their
// first sentence is seldom one a reader wants to see).
bool hasSummaryRows(std::string_view fileName) {
  std::size_t dot = fileName.rfind('.');
  if (dot == std::string_view::npos || equalsIgnoreCase(fileName.substr(dot), ".xml")) {
    return false;
  }
  return isRecognisedExtension(std::string(fileName), ExtensionTable::Summarizer);
}

// A path as the HREF of a link: the browser resolves it as a file address, where "%"
// starts an escape, "#" a fragment and "?" a query; escaped, a file name holding them
// still opens the file itself. Everything else stays as written.
std::string linkAddress(std::string_view path) {
  std::string address;
  address.reserve(path.size());
  for (char c : path) {
    switch (c) {
      case '%': address += "%25"; break;
      case '#': address += "%23"; break;
      case '?': address += "%3F"; break;
      default: address += c;
    }
  }
  return escapeHtml(address);
}

}  // namespace

std::string escapeHtml(std::string_view text) {
  std::string escaped;
  escaped.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&': escaped += "&amp;"; break;
      case '<': escaped += "&lt;"; break;
      case '>': escaped += "&gt;"; break;
      case '"': escaped += "&quot;"; break;
      default: escaped += c;
    }
  }
  return escaped;
}

std::string dbItemMarkup(const DbRecord& record, std::string_view programFolder,
                         const ItemLabels& labels) {
  std::string html = "<IMG SRC=\"";
  html.append(escapeHtml(programFolder)).append("/folder.gif\" WIDTH=16 HEIGHT=16><SPAN>&nbsp;");
  html.append(escapeHtml(record.name));
  html.append("</SPAN><DIV CLASS=\"INFODIV\" STYLE=\"display:none\"><TABLE><TR><TD WIDTH=\"100\">");
  html.append(escapeHtml(labels.dbFolder)).append("</TD><TD WIDTH=\"100%\">");
  html.append(escapeHtml(record.link));
  html.append("</TD></TR><TR><TD WIDTH=\"100\">");
  html.append(escapeHtml(labels.dbDate)).append("</TD><TD WIDTH=\"100%\">");
  html.append(escapeHtml(record.date));
  html.append("</TD></TR></TABLE></DIV>");
  return html;
}

std::string hitItemMarkup(const RankEntry& hit, std::string_view programFolder,
                          const ItemLabels& labels) {
  std::string_view link = hit.link;
  std::size_t separator = link.find_last_of("\\/");
  std::string_view fileName = separator == std::string_view::npos ? link : link.substr(separator + 1);
  std::string_view directory =
      separator == std::string_view::npos ? std::string_view() : link.substr(0, separator);
  const std::string name = escapeHtml(fileName);
  const std::string folder = escapeHtml(directory);

  std::string html = "<IMG SRC=\"";
  html.append(escapeHtml(programFolder)).append("/file.gif\" WIDTH=16 HEIGHT=16>");
  // The vote is escaped too: the result file is outside input like any other.
  html.append("<SPAN> [").append(escapeHtml(hit.vote)).append("%] ").append(name);
  // Hits of one name in several folders are told apart without unfolding them.
  if (separator != std::string_view::npos) {
    html.append(" <SPAN CLASS=\"HITFOLDER\">(").append(folder).append(")</SPAN>");
  }
  html.append("</SPAN>");
  html.append("<DIV CLASS=\"INFODIV\" STYLE=\"display:none\"><TABLE>");
  if (hasSummaryRows(fileName)) {
    html.append("<TR><TD WIDTH=\"100\"><FONT color=\"#006000\">");
    html.append(escapeHtml(labels.summary)).append("</FONT></TD></TR><TR><TD WIDTH=\"100%\">");
    html.append(escapeHtml(hit.content)).append("</TD></TR>");
  }
  html.append("<TR><TD WIDTH=\"100\"><FONT color=\"#006000\">");
  html.append(escapeHtml(labels.file)).append("</FONT></TD></TR><TR><TD WIDTH=\"100%\"><A HREF=\"");
  html.append(linkAddress(link)).append("\" target=\"_blank\">").append(name).append("</A></TD></TR>");
  html.append("<TR><TD WIDTH=\"100\"><FONT color=\"#006000\">");
  html.append(escapeHtml(labels.folder)).append("</FONT></TD></TR><TR><TD WIDTH=\"100%\"><A HREF=\"");
  html.append(linkAddress(directory)).append("\" target=\"_blank\">").append(folder);
  html.append("</A></TD></TR></TABLE></DIV>");
  return html;
}

}  // namespace tessaly
