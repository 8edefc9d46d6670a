// SPDX-License-Identifier: GPL-3.0-or-later
// What a file is by its content: the marks a format puts into its first bytes and, for
// containers, the names in their directory (read without inflating or decoding a stream).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace tessaly {

enum class FileType {
  Unknown,  // no clear mark: the extension decides

  // Documents.
  Pdf,
  Rtf,
  Html,  // weak mark: <!DOCTYPE html or <html first
  Xml,   // weak mark: <?xml first
  WordDocx,
  ExcelXlsx,
  PowerPointPptx,
  OdfText,
  OdfSpreadsheet,
  OdfPresentation,
  OdfOther,  // an OpenDocument drawing, chart, formula, database ...
  Epub,
  Word97,        // compound file with a WordDocument stream
  Excel97,       // compound file with a Workbook or Book stream
  PowerPoint97,  // compound file with a PowerPoint Document stream
  EncryptedOffice,  // compound file with an EncryptedPackage stream (a protected OOXML file)
  PostScript,

  // Containers that are not documents of ours.
  ZipArchive,    // a zip whose directory names no document format
  CompoundFile,  // a compound file of another program (Outlook message, installer ...)

  // Common files that are not documents.
  Png,
  Jpeg,
  Gif,
  WebP,
  Tiff,
  Bmp,
  Icon,
  Heif,
  Mp3,
  Ogg,
  Flac,
  Wave,
  Avi,
  Mp4,
  Matroska,
  Gzip,
  Bzip2,
  Xz,
  Zstandard,
  SevenZip,
  Rar,
  Elf,
  WindowsExecutable,
  Sqlite,
};

// How sure a content mark is. Strong marks (binary signatures, %PDF-, {\rtf, a zip or
// compound file whose directory names its format) decide against any extension. Weak
// marks (HTML and XML openings) decide only against an extension whose format is a
// binary one, since a plain-text or Markdown note may well begin with "<html".
bool isStrongMark(FileType type);

// True for the types a document reader of ours handles when the caller's table allows:
// the documents above, not the containers and media.
bool isDocumentType(FileType type);

// The type in words for a skip report, with its article: "a JPEG image", "an Excel
// 97-2003 workbook", "an encrypted Office document". "an unknown type" for Unknown.
const char* describeFileType(FileType type);

// Random access to the bytes being identified. read fills up to `length` bytes from
// `offset` into out and returns false when the range cannot be read in full.
struct ContentSource {
  std::uint64_t size = 0;
  std::function<bool(std::uint64_t offset, std::size_t length, std::string& out)> read;
};

// The type of the bytes in source. Reads at most the first 4 KiB, the last 64 KiB plus
// 22 bytes (a zip's end record), a zip's central directory up to 4 MiB and at most 64
// sectors of a compound file's directory; never inflates. Damaged or truncated
// containers give a less precise type (a zip without a readable directory is Unknown,
// so that the extension's converter names the damage) or Unknown, never a crash.
// Deterministic, no state: safe for concurrent use.
FileType identifyContent(const ContentSource& source);

// identifyContent over bytes in memory (which must outlive the call).
FileType identifyBytes(std::string_view bytes);

// identifyContent over the regular file at path; Unknown when it cannot be opened.
FileType identifyFile(const std::string& path);

}  // namespace tessaly
