// SPDX-License-Identifier: GPL-3.0-or-later
// Content identification: the signatures of the first bytes, then the containers'
// directories. Signatures made of printable ASCII alone are checked further, so that a
// text note that happens to begin with "BM" or "GIF8" stays a text note.
#include "textextract/filetype.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <memory>

#include "platform/files.h"
#include "textextract/containertype.h"

namespace tessaly {
namespace {

constexpr std::size_t kHeadSize = 4096;
// %PDF- may follow other bytes (a mail header, a printer's preamble) within this range.
constexpr std::size_t kPdfHeaderRange = 1024;
constexpr std::size_t kPdfTrailerRange = 1024;

std::uint8_t byteAt(std::string_view bytes, std::size_t at) {
  return at < bytes.size() ? static_cast<std::uint8_t>(bytes[at]) : 0;
}

bool startsWith(std::string_view bytes, std::string_view prefix) {
  return bytes.substr(0, prefix.size()) == prefix;
}

bool hasAt(std::string_view bytes, std::size_t at, std::string_view mark) {
  return at <= bytes.size() && bytes.substr(at, mark.size()) == mark;
}

bool startsWithIgnoringCase(std::string_view bytes, std::string_view prefix) {
  if (bytes.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    char c = bytes[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

using namespace std::string_view_literals;

// Signatures at offset 0 that hold a control or non-ASCII byte: no text begins so.
struct Signature {
  std::string_view bytes;
  FileType type;
};
constexpr Signature kBinarySignatures[] = {
    {"\x89PNG\r\n\x1a\n"sv, FileType::Png},
    {"\xff\xd8\xff"sv, FileType::Jpeg},
    {"II*\0"sv, FileType::Tiff},
    {"MM\0*"sv, FileType::Tiff},
    {"\0\0\1\0"sv, FileType::Icon},
    {"OggS\0"sv, FileType::Ogg},
    {"\x1a\x45\xdf\xa3"sv, FileType::Matroska},
    {"\x1f\x8b\x08"sv, FileType::Gzip},
    {"\xfd" "7zXZ\0"sv, FileType::Xz},
    {"\x28\xb5\x2f\xfd"sv, FileType::Zstandard},
    {"7z\xbc\xaf\x27\x1c"sv, FileType::SevenZip},
    {"Rar!\x1a\x07"sv, FileType::Rar},
    {"\x7f" "ELF"sv, FileType::Elf},
    {"SQLite format 3\0"sv, FileType::Sqlite},
};

// A document of ours, by a mark that is text: PDF, RTF, PostScript.
FileType textDocumentMark(std::string_view head, const ContentSource& source) {
  if (startsWith(head, "{\\rtf")) return FileType::Rtf;
  if (startsWith(head, "%!PS-Adobe-")) return FileType::PostScript;
  const std::size_t pdf = head.substr(0, kPdfHeaderRange).find("%PDF-");
  if (pdf == std::string_view::npos) return FileType::Unknown;
  if (pdf == 0) return FileType::Pdf;
  // Further in, a note that quotes a PDF header must not pass for one: a PDF also ends
  // with its %%EOF marker.
  const std::size_t tailSize =
      static_cast<std::size_t>(std::min<std::uint64_t>(source.size, kPdfTrailerRange));
  std::string tail;
  if (source.read(source.size - tailSize, tailSize, tail) &&
      tail.find("%%EOF") != std::string::npos) {
    return FileType::Pdf;
  }
  return FileType::Unknown;
}

FileType mediaMark(std::string_view head) {
  for (const Signature& signature : kBinarySignatures) {
    if (startsWith(head, signature.bytes)) return signature.type;
  }
  // GIF: the screen size and flags that follow hold a control or high byte in any real
  // image (sizes are little-endian, so one below 8192 has a high byte below 0x20).
  if ((startsWith(head, "GIF87a") || startsWith(head, "GIF89a")) && head.size() >= 13) {
    for (std::size_t at = 6; at < 13; ++at) {
      if (byteAt(head, at) < 0x09 || (byteAt(head, at) > 0x0D && byteAt(head, at) < 0x20) ||
          byteAt(head, at) >= 0x80) {
        return FileType::Gif;
      }
    }
  }
  // BMP: "BM", then the file size and two reserved words that are zero.
  if (startsWith(head, "BM") && head.size() >= 26 && byteAt(head, 6) == 0 && byteAt(head, 7) == 0 &&
      byteAt(head, 8) == 0 && byteAt(head, 9) == 0 && byteAt(head, 15) == 0 && byteAt(head, 16) == 0) {
    return FileType::Bmp;
  }
  // ID3v2: version 2 to 4, revision 0.
  if (startsWith(head, "ID3") && byteAt(head, 3) >= 2 && byteAt(head, 3) <= 4 && byteAt(head, 4) == 0) {
    return FileType::Mp3;
  }
  // An MPEG audio frame without a tag: the sync bits, layer III, a valid bit rate.
  if (byteAt(head, 0) == 0xFF && (byteAt(head, 1) & 0xF6) == 0xF2 && (byteAt(head, 2) >> 4) != 0 &&
      (byteAt(head, 2) >> 4) != 0xF) {
    return FileType::Mp3;
  }
  // FLAC: the first metadata block is STREAMINFO, 34 bytes long.
  if (startsWith(head, "fLaC") && (byteAt(head, 4) & 0x7F) == 0 && byteAt(head, 5) == 0 &&
      byteAt(head, 6) == 0 && byteAt(head, 7) == 34) {
    return FileType::Flac;
  }
  if (startsWith(head, "RIFF") && head.size() >= 12) {
    if (hasAt(head, 8, "WAVE")) return FileType::Wave;
    if (hasAt(head, 8, "AVI ")) return FileType::Avi;
    if (hasAt(head, 8, "WEBP")) return FileType::WebP;
  }
  // ISO base media: a box of type ftyp first, its size a small binary number.
  if (hasAt(head, 4, "ftyp") && byteAt(head, 0) == 0 && byteAt(head, 1) == 0) {
    for (std::string_view brand : {"heic"sv, "heix"sv, "mif1"sv, "msf1"sv, "avif"sv}) {
      if (hasAt(head, 8, brand)) return FileType::Heif;
    }
    return FileType::Mp4;
  }
  // bzip2: "BZh", the block size digit, then the block magic (the digits of pi).
  if (startsWith(head, "BZh") && byteAt(head, 3) >= '1' && byteAt(head, 3) <= '9' &&
      hasAt(head, 4, "1AY&SY")) {
    return FileType::Bzip2;
  }
  // A Windows program: the DOS stub points to the PE header.
  if (startsWith(head, "MZ") && head.size() >= 64) {
    const std::uint32_t peAt = byteAt(head, 60) | byteAt(head, 61) << 8 |
                               static_cast<std::uint32_t>(byteAt(head, 62)) << 16 |
                               static_cast<std::uint32_t>(byteAt(head, 63)) << 24;
    if (hasAt(head, peAt, "PE\0\0"sv)) return FileType::WindowsExecutable;
  }
  return FileType::Unknown;
}

// HTML and XML, after a UTF-8 byte-order mark and white space.
FileType markupMark(std::string_view head) {
  if (startsWith(head, "\xef\xbb\xbf")) head.remove_prefix(3);
  const std::size_t first = head.find_first_not_of(" \t\r\n\f");
  if (first == std::string_view::npos) return FileType::Unknown;
  head.remove_prefix(first);
  if (startsWithIgnoringCase(head, "<!doctype html") || startsWithIgnoringCase(head, "<html")) {
    return FileType::Html;
  }
  if (startsWith(head, "<?xml")) return FileType::Xml;
  return FileType::Unknown;
}

}  // namespace

bool isStrongMark(FileType type) {
  return type != FileType::Unknown && type != FileType::Html && type != FileType::Xml;
}

bool isDocumentType(FileType type) {
  switch (type) {
    case FileType::Pdf:
    case FileType::Rtf:
    case FileType::Html:
    case FileType::Xml:
    case FileType::WordDocx:
    case FileType::ExcelXlsx:
    case FileType::PowerPointPptx:
    case FileType::OdfText:
    case FileType::OdfSpreadsheet:
    case FileType::OdfPresentation:
    case FileType::Epub:
    case FileType::Word97:
    case FileType::Excel97:
    case FileType::PowerPoint97:
      return true;
    default:
      return false;
  }
}

const char* describeFileType(FileType type) {
  switch (type) {
    case FileType::Unknown: return "an unknown type";
    case FileType::Pdf: return "a PDF document";
    case FileType::Rtf: return "an RTF document";
    case FileType::Html: return "an HTML page";
    case FileType::Xml: return "an XML document";
    case FileType::WordDocx: return "a Word document (.docx)";
    case FileType::ExcelXlsx: return "an Excel workbook (.xlsx)";
    case FileType::PowerPointPptx: return "a PowerPoint presentation (.pptx)";
    case FileType::OdfText: return "an OpenDocument text (.odt)";
    case FileType::OdfSpreadsheet: return "an OpenDocument spreadsheet (.ods)";
    case FileType::OdfPresentation: return "an OpenDocument presentation (.odp)";
    case FileType::OdfOther: return "an OpenDocument drawing, chart or database";
    case FileType::Epub: return "an EPUB e-book";
    case FileType::Word97: return "a Word 97-2003 document (.doc)";
    case FileType::Excel97: return "an Excel 97-2003 workbook (.xls)";
    case FileType::PowerPoint97: return "a PowerPoint 97-2003 presentation (.ppt)";
    case FileType::EncryptedOffice: return "an encrypted Office document";
    case FileType::PostScript: return "a PostScript document";
    case FileType::ZipArchive: return "a ZIP archive";
    case FileType::CompoundFile: return "a compound file of another program";
    case FileType::Png: return "a PNG image";
    case FileType::Jpeg: return "a JPEG image";
    case FileType::Gif: return "a GIF image";
    case FileType::WebP: return "a WebP image";
    case FileType::Tiff: return "a TIFF image";
    case FileType::Bmp: return "a BMP image";
    case FileType::Icon: return "an icon";
    case FileType::Heif: return "a HEIF image";
    case FileType::Mp3: return "an MP3 audio file";
    case FileType::Ogg: return "an Ogg media file";
    case FileType::Flac: return "a FLAC audio file";
    case FileType::Wave: return "a WAV audio file";
    case FileType::Avi: return "an AVI video";
    case FileType::Mp4: return "an MP4 or QuickTime media file";
    case FileType::Matroska: return "a Matroska or WebM video";
    case FileType::Gzip: return "a gzip archive";
    case FileType::Bzip2: return "a bzip2 archive";
    case FileType::Xz: return "an xz archive";
    case FileType::Zstandard: return "a Zstandard archive";
    case FileType::SevenZip: return "a 7-Zip archive";
    case FileType::Rar: return "a RAR archive";
    case FileType::Elf: return "a program (ELF)";
    case FileType::WindowsExecutable: return "a Windows program";
    case FileType::Sqlite: return "an SQLite database";
  }
  return "an unknown type";
}

FileType identifyContent(const ContentSource& source) {
  std::string head;
  const std::size_t headSize = static_cast<std::size_t>(std::min<std::uint64_t>(source.size, kHeadSize));
  if (headSize == 0 || !source.read(0, headSize, head) || head.size() != headSize) {
    return FileType::Unknown;
  }
  if (startsWith(head, "PK\3\4") || startsWith(head, "PK\5\6")) {
    return identifyZip(source);
  }
  if (startsWith(head, "\xd0\xcf\x11\xe0\xa1\xb1\x1a\xe1")) {
    return identifyCompoundFile(source);
  }
  FileType type = mediaMark(head);
  if (type == FileType::Unknown) type = textDocumentMark(head, source);
  if (type == FileType::Unknown) type = markupMark(head);
  return type;
}

FileType identifyBytes(std::string_view bytes) {
  ContentSource source;
  source.size = bytes.size();
  source.read = [bytes](std::uint64_t offset, std::size_t length, std::string& out) {
    if (offset > bytes.size() || length > bytes.size() - offset) return false;
    out.assign(bytes.substr(static_cast<std::size_t>(offset), length));
    return true;
  };
  return identifyContent(source);
}

FileType identifyFile(const std::string& path) {
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(platform::openRegularFileForRead(path),
                                                        &std::fclose);
  if (!file) return FileType::Unknown;
  // fseek and ftell count in a long, 32 bits on some platforms: a larger file is read
  // as far as a long reaches, and its zip directory at the end stays unread (Unknown,
  // so that the extension decides).
  if (std::fseek(file.get(), 0, SEEK_END) != 0) return FileType::Unknown;
  const long size = std::ftell(file.get());
  if (size <= 0) return FileType::Unknown;
  ContentSource source;
  source.size = static_cast<std::uint64_t>(size);
  source.read = [&file](std::uint64_t offset, std::size_t length, std::string& out) {
    out.assign(length, '\0');
    if (offset > static_cast<std::uint64_t>(LONG_MAX) ||
        std::fseek(file.get(), static_cast<long>(offset), SEEK_SET) != 0) {
      return false;
    }
    return std::fread(out.data(), 1, length, file.get()) == length;
  };
  return identifyContent(source);
}

}  // namespace tessaly
