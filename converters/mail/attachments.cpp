// SPDX-License-Identifier: GPL-3.0-or-later
// Which document type an attachment is: by its name, its MIME type or its first bytes.
#include "converters/mail/attachments.h"

#include <string>

#include "converters/mail/headers.h"

namespace tessaly {
namespace {

// One row of the MIME fallback. Types are compared as written, so rows and the caller's mimeType
// must both be in lower case, as parseStructuredValue leaves its token.
struct TypeExtension {
  std::string_view mimeType;
  std::string_view extension;
};

constexpr TypeExtension kTypeExtensions[] = {
    {"application/pdf", ".pdf"},
    {"application/msword", ".doc"},
    {"application/rtf", ".rtf"},
    {"text/rtf", ".rtf"},
    {"application/vnd.openxmlformats-officedocument.wordprocessingml.document", ".docx"},
    {"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet", ".xlsx"},
    {"application/vnd.openxmlformats-officedocument.presentationml.presentation", ".pptx"},
    {"application/vnd.oasis.opendocument.text", ".odt"},
    {"application/vnd.oasis.opendocument.spreadsheet", ".ods"},
    {"application/vnd.oasis.opendocument.presentation", ".odp"},
    {"application/epub+zip", ".epub"},
    {"application/vnd.ms-excel", ".xls"},
    {"application/vnd.ms-powerpoint", ".ppt"},
    {"text/markdown", ".md"},
    {"text/plain", ".txt"},
    {"text/html", ".html"},
};

}  // namespace

// Each candidate must pass shelf.accepts, so a refusal moves on to the next source: "scan.dat"
// sent as application/pdf becomes ".pdf" when the shelf refuses ".dat".
std::string attachmentExtension(std::string_view fileName, std::string_view mimeType,
                                std::string_view bytes, const AttachmentShelf& shelf) {
  std::size_t dot = fileName.rfind('.');
  // A dot with a slash or backslash after it belongs to a folder: "v1.2/report" has no extension
  // of its own.
  if (dot != std::string_view::npos && fileName.find_first_of("/\\", dot) == std::string_view::npos) {
    std::string extension = lowerAscii(fileName.substr(dot));
    if (shelf.accepts(extension)) return extension;
  }
  for (const TypeExtension& row : kTypeExtensions) {
    if (row.mimeType == mimeType && shelf.accepts(row.extension)) return std::string(row.extension);
  }
  // Stays empty when no signature matches, and the shelf is then not asked at all.
  std::string_view byContent;
  if (bytes.starts_with("%PDF-")) byContent = ".pdf";
  else if (bytes.starts_with("{\\rtf")) byContent = ".rtf";
  else if (bytes.starts_with("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1")) byContent = ".doc";
  if (!byContent.empty() && shelf.accepts(byContent)) return std::string(byContent);
  // Empty tells the caller that no source gave an extension the shelf reads.
  return {};
}

}  // namespace tessaly
