// SPDX-License-Identifier: GPL-3.0-or-later
// The Office Open XML converter: protected documents, the package's kind, dispatch.
#include "converters/ooxml/ooxmlconvert.h"

#include <cstdint>
#include <span>

#include "converters/common/wholefile.h"
#include "converters/ooxml/package.h"
#include "converters/ooxml/presentationml.h"
#include "converters/ooxml/spreadsheetml.h"
#include "converters/ooxml/wordml.h"
#include "converters/word/bytesource.h"
#include "converters/word/compoundfile.h"

namespace tessaly {
namespace {

// A package larger than this is refused before it is read: no office document comes near.
constexpr std::uint64_t kMaxFileBytes = std::uint64_t{1} << 30;

// Office stores a password-protected document of these formats as a compound file
// whose EncryptedPackage stream holds the encrypted zip archive.
ConversionOutcome refuseCompoundFile(std::string_view bytes) {
  const std::span<const std::uint8_t> data(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  MemorySource source(data);
  std::string error;
  const std::optional<CompoundFile> file = CompoundFile::open(source, error);
  if (file && file->hasRootEntry("EncryptedPackage")) {
    return ConversionOutcome::failed(ConversionStatus::Encrypted,
                                     "the document is password-protected (an encrypted Office package)");
  }
  return ConversionOutcome::failed(ConversionStatus::Unreadable,
                                   "not an Office Open XML document: a compound file of an older Office format");
}

OoxmlKind kindOfFolder(std::string_view mainPart) {
  if (mainPart.rfind("word/", 0) == 0) return OoxmlKind::kWordprocessing;
  if (mainPart.rfind("xl/", 0) == 0) return OoxmlKind::kSpreadsheet;
  if (mainPart.rfind("ppt/", 0) == 0) return OoxmlKind::kPresentation;
  return OoxmlKind::kUnknown;
}

}  // namespace

OoxmlKind ooxmlKindOfContentType(std::string_view contentType) {
  if (contentType.find(".main+xml") == std::string_view::npos) return OoxmlKind::kUnknown;
  if (contentType.find("wordprocessingml") != std::string_view::npos ||
      contentType.find("ms-word") != std::string_view::npos) {
    return OoxmlKind::kWordprocessing;
  }
  if (contentType.find("spreadsheetml") != std::string_view::npos ||
      contentType.find("ms-excel") != std::string_view::npos) {
    return OoxmlKind::kSpreadsheet;
  }
  if (contentType.find("presentationml") != std::string_view::npos ||
      contentType.find("ms-powerpoint") != std::string_view::npos) {
    return OoxmlKind::kPresentation;
  }
  return OoxmlKind::kUnknown;
}

ConversionOutcome convertOoxml(std::string_view documentBytes, ParagraphSink& sink) {
  if (documentBytes.rfind("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 0) == 0) return refuseCompoundFile(documentBytes);
  OoxmlPackage package;
  if (ConversionOutcome opened = package.open(documentBytes); opened.status != ConversionStatus::Converted) {
    return opened;
  }
  if (package.mainPart().empty()) {
    return ConversionOutcome::failed(ConversionStatus::Unreadable,
                                     "not an Office Open XML document: the package names no main document part");
  }
  OoxmlKind kind = ooxmlKindOfContentType(package.contentType(package.mainPart()));
  if (kind == OoxmlKind::kUnknown) kind = kindOfFolder(package.mainPart());
  switch (kind) {
    case OoxmlKind::kWordprocessing: return convertWordprocessing(package, sink);
    case OoxmlKind::kSpreadsheet: return convertSpreadsheet(package, sink);
    case OoxmlKind::kPresentation: return convertPresentation(package, sink);
    case OoxmlKind::kUnknown: break;
  }
  return ConversionOutcome::failed(ConversionStatus::Unreadable,
                                   "not a Word, Excel or PowerPoint document: the main part " + package.mainPart() +
                                       " has the content type \"" + package.contentType(package.mainPart()) + "\"");
}

ConversionOutcome convertOoxmlFile(const std::string& path, ParagraphSink& sink) {
  // The archive is read from memory; a zip is read at its end first, so no stream helps.
  std::string bytes;
  ConversionOutcome read = readWholeFile(path, kMaxFileBytes, bytes);
  if (read.status != ConversionStatus::Converted) return read;
  return convertOoxml(bytes, sink);
}

}  // namespace tessaly
