// SPDX-License-Identifier: GPL-3.0-or-later
// Opens an OpenDocument package and reads content.xml and styles.xml.
#include "converters/odf/odfpackage.h"

#include "converters/xml/xmlreader.h"
#include "converters/zip/ziparchive.h"

namespace tessaly {
namespace {

constexpr std::string_view kManifestNs = "urn:oasis:names:tc:opendocument:xmlns:manifest:1.0";
constexpr std::string_view kOdfTypePrefix = "application/vnd.oasis.opendocument.";

ConversionOutcome fromZip(const ZipStatus& status, std::string_view what) {
  const ConversionStatus why =
      status.code == ZipError::kEncrypted ? ConversionStatus::Encrypted : ConversionStatus::Unreadable;
  return ConversionOutcome::failed(why, std::string(what) + status.message);
}

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\r' || s.front() == '\n' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\r' || s.back() == '\n' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// What the manifest says: the root's media type and whether a text part is encrypted.
struct ManifestFacts {
  std::string rootMediaType;
  std::string encryptedPart;  // the first of content.xml / styles.xml with encryption data
};

bool readManifest(std::string_view xml, ManifestFacts& facts, std::string& error) {
  XmlReader reader(xml);
  std::string entryPath;  // the file-entry being read
  while (true) {
    switch (reader.next()) {
      case XmlEvent::kStartElement:
        if (reader.is(kManifestNs, "file-entry")) {
          entryPath = reader.attribute(kManifestNs, "full-path").value_or("");
          if (entryPath == "/") facts.rootMediaType = reader.attribute(kManifestNs, "media-type").value_or("");
        } else if (reader.is(kManifestNs, "encryption-data")) {
          std::string_view path = entryPath;
          if (!path.empty() && path.front() == '/') path.remove_prefix(1);
          if ((path == "content.xml" || path == "styles.xml") && facts.encryptedPart.empty()) {
            facts.encryptedPart = path;
          }
        }
        break;
      case XmlEvent::kEndElement:
        if (reader.is(kManifestNs, "file-entry")) entryPath.clear();
        break;
      case XmlEvent::kText:
        break;
      case XmlEvent::kEnd:
        return true;
      case XmlEvent::kError:
        error = reader.errorMessage();
        return false;
    }
  }
}

}  // namespace

ConversionOutcome readOdfParts(std::string_view archiveBytes, OdfParts& parts) {
  ZipArchive zip;
  if (ZipStatus opened = zip.open(archiveBytes); !opened) {
    if (opened.code == ZipError::kNotZip) {
      return ConversionOutcome::failed(ConversionStatus::Unreadable, "not an OpenDocument file: " + opened.message);
    }
    return fromZip(opened, "damaged OpenDocument file: ");
  }

  std::string mediaType;
  if (const ZipEntry* entry = zip.find("mimetype")) {
    std::string bytes;
    if (ZipStatus status = zip.read(*entry, bytes); !status) return fromZip(status, "");
    mediaType = trimmed(bytes);
  }
  ManifestFacts manifest;
  if (const ZipEntry* entry = zip.find("META-INF/manifest.xml")) {
    std::string bytes;
    if (ZipStatus status = zip.read(*entry, bytes); !status) return fromZip(status, "");
    std::string error;
    if (!readManifest(bytes, manifest, error)) {
      return ConversionOutcome::failed(ConversionStatus::Unreadable, "META-INF/manifest.xml: " + error);
    }
  } else if (mediaType.empty()) {
    return ConversionOutcome::failed(ConversionStatus::Unreadable,
                                     "not an OpenDocument file: the archive has neither a mimetype entry "
                                     "nor META-INF/manifest.xml");
  }
  if (mediaType.empty()) mediaType = manifest.rootMediaType;
  if (mediaType.compare(0, kOdfTypePrefix.size(), kOdfTypePrefix) != 0) {
    return ConversionOutcome::failed(ConversionStatus::Unreadable,
                                     "not an OpenDocument file: its media type is \"" + mediaType + "\"");
  }
  // An encrypted part is stored as ciphertext that still inflates, so only the manifest
  // tells it apart from a damaged one; ask before reading.
  if (!manifest.encryptedPart.empty()) {
    return ConversionOutcome::failed(ConversionStatus::Encrypted,
                                     "encrypted OpenDocument file: " + manifest.encryptedPart +
                                         " is protected by a password");
  }

  parts.mediaType = mediaType;
  ZipStatus content = zip.read("content.xml", parts.content);
  if (content.code == ZipError::kMissing) {
    return ConversionOutcome::failed(ConversionStatus::Unreadable,
                                     "not an OpenDocument file: the archive has no content.xml");
  }
  if (!content) return fromZip(content, "");
  ZipStatus styles = zip.read("styles.xml", parts.styles);
  if (!styles && styles.code != ZipError::kMissing) return fromZip(styles, "");
  return {};
}

}  // namespace tessaly
