// SPDX-License-Identifier: GPL-3.0-or-later
// The Office Open XML package: content types, relationships, part names.
#include "converters/ooxml/package.h"

#include <algorithm>
#include <cctype>

namespace tessaly {
namespace {

// Turns the bytes of a zip archive into named parts and the links between them, which the
// converters follow to find text. OoxmlPackage::open has to come first: it fills the content type
// rules and picks the main part. From there a caller asks for a part's relationships, whose
// targets come back as names that can be handed straight to readPart. Every read passes through
// readPart, so zip and XML failures reach the caller as a ConversionOutcome and not as an
// exception or a partial result flag.
constexpr std::string_view kContentTypesNamespace = "http://schemas.openxmlformats.org/package/2006/content-types";
constexpr std::string_view kRelationshipsNamespace = "http://schemas.openxmlformats.org/package/2006/relationships";

// The cast to unsigned char is needed because std::tolower is undefined for negative values, which
// bytes above 0x7F become where char is signed.
std::string lowerCase(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string withoutLeadingSlash(std::string_view name) {
  while (!name.empty() && name.front() == '/') name.remove_prefix(1);
  return std::string(name);
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The relationship part of a part: "word/document.xml" -> "word/_rels/document.xml.rels";
// the package itself ("") -> "_rels/.rels".
std::string relationshipPartOf(std::string_view partName) {
  // A part in the root folder has no slash, so "a.xml" gives "_rels/a.xml.rels".
  const std::size_t slash = partName.rfind('/');
  if (slash == std::string_view::npos) return "_rels/" + std::string(partName) + ".rels";
  return std::string(partName.substr(0, slash + 1)) + "_rels/" + std::string(partName.substr(slash + 1)) + ".rels";
}

}  // namespace

std::unordered_map<std::string_view, const Relationship*> indexById(const std::vector<Relationship>& relationships) {
  std::unordered_map<std::string_view, const Relationship*> index;
  for (const Relationship& relationship : relationships) index.emplace(relationship.id, &relationship);
  return index;
}

bool relationshipIs(std::string_view type, std::string_view kind) {
  // The strict size comparison guarantees a character before the suffix, so the index of the '/'
  // test cannot wrap below zero. That test makes kind match a whole segment: a type ending in
  // "/header" is a "header", one ending in "/myheader" is not.
  return type.size() > kind.size() && type.substr(type.size() - kind.size()) == kind &&
         type[type.size() - kind.size() - 1] == '/';
}

std::string resolvePartName(std::string_view sourcePart, std::string_view target) {
  std::string decoded;
  for (std::size_t i = 0; i < target.size(); ++i) {
    // An escape counts only with two hex digits after it; "%41" gives 4 * 16 + 1 = 65, 'A', while
    // a cut-off "%4" stays as written. Decoding comes before the split below, so an escaped slash
    // separates segments as well.
    if (target[i] == '%' && i + 2 < target.size() && hexValue(target[i + 1]) >= 0 && hexValue(target[i + 2]) >= 0) {
      decoded += static_cast<char>(hexValue(target[i + 1]) * 16 + hexValue(target[i + 2]));
      i += 2;
    } else {
      // Only a backslash written literally becomes a separator; one that comes from "%5C" is added
      // by the branch above and stays.
      decoded += target[i] == '\\' ? '/' : target[i];
    }
  }
  std::vector<std::string> segments;
  if (decoded.empty() || decoded.front() != '/') {
    // Without a slash the source lies in the root and its folder is empty; passing npos on to
    // substr would take the file name itself for a folder.
    std::string_view folder = sourcePart.substr(0, sourcePart.rfind('/') == std::string_view::npos ? 0 : sourcePart.rfind('/'));
    std::size_t start = 0;
    while (start < folder.size()) {
      std::size_t end = folder.find('/', start);
      if (end == std::string_view::npos) end = folder.size();
      if (end > start) segments.emplace_back(folder.substr(start, end - start));
      start = end + 1;
    }
  }
  std::size_t start = 0;
  // With <= an empty target still runs once and adds nothing. The loop ends because the last
  // segment sets start to size() + 1.
  while (start <= decoded.size()) {
    std::size_t end = decoded.find('/', start);
    if (end == std::string::npos) end = decoded.size();
    const std::string segment = decoded.substr(start, end - start);
    if (segment == "..") {
      // A ".." at the root is dropped, so "../../x.xml" from "word/document.xml" gives "x.xml" and
      // no name climbs out of the package.
      if (!segments.empty()) segments.pop_back();
    } else if (!segment.empty() && segment != ".") {
      segments.push_back(segment);
    }
    start = end + 1;
  }
  std::string out;
  for (const std::string& segment : segments) {
    if (!out.empty()) out += '/';
    out += segment;
  }
  return out;
}

ConversionOutcome outcomeOf(const ZipStatus& status) {
  if (status) return {};
  return ConversionOutcome::failed(
      status.code == ZipError::kEncrypted ? ConversionStatus::Encrypted : ConversionStatus::Unreadable,
      status.message);
}

ConversionOutcome xmlFailure(std::string_view partName, const XmlReader& reader) {
  return ConversionOutcome::failed(ConversionStatus::Unreadable,
                                   "part " + std::string(partName) + ": " + reader.errorMessage());
}

// Must be called while the reader stands on the start element, since its depth identifies the
// matching end. That end tag is consumed here, so the caller's own loop gets no end event for the
// element. Input that stops before the end tag counts as an error.
bool skipElement(XmlReader& reader) {
  const int depth = reader.depth();
  while (true) {
    const XmlEvent event = reader.next();
    if (event == XmlEvent::kError || event == XmlEvent::kEnd) return false;
    if (event == XmlEvent::kEndElement && reader.depth() == depth) return true;
  }
}

ConversionOutcome OoxmlPackage::open(std::string_view bytes) {
  if (ZipStatus status = archive_.open(bytes); !status) {
    // Only this cause gets its own wording; the others go through outcomeOf, which keeps an
    // encrypted archive apart from a damaged one.
    if (status.code == ZipError::kNotZip) {
      return ConversionOutcome::failed(ConversionStatus::Unreadable, "not an Office Open XML document: not a zip archive");
    }
    return outcomeOf(status);
  }
  std::string types;
  if (ConversionOutcome read = readPart("[Content_Types].xml", types); read.status != ConversionStatus::Converted) {
    // readPart reports a missing and a damaged part with the same status, so hasPart decides which
    // message fits.
    if (!hasPart("[Content_Types].xml")) {
      return ConversionOutcome::failed(ConversionStatus::Unreadable,
                                       "not an Office Open XML document: the archive has no [Content_Types].xml");
    }
    return read;
  }
  XmlReader reader(types);
  for (XmlEvent event = reader.next(); event != XmlEvent::kEnd; event = reader.next()) {
    if (event == XmlEvent::kError) return xmlFailure("[Content_Types].xml", reader);
    if (event != XmlEvent::kStartElement || reader.namespaceUri() != kContentTypesNamespace) continue;
    const std::optional<std::string> type = reader.attribute("", "ContentType");
    if (!type) continue;
    if (reader.localName() == "Default") {
      // Keys are stored in lower case because contentType lowers the name it looks up before
      // comparing.
      if (auto extension = reader.attribute("", "Extension")) defaults_.push_back({lowerCase(*extension), *type});
    } else if (reader.localName() == "Override") {
      if (auto part = reader.attribute("", "PartName")) overrides_.push_back({lowerCase(withoutLeadingSlash(*part)), *type});
    }
  }

  std::vector<Relationship> packageRelationships;
  // The empty name stands for the package itself, so these targets resolve against the root
  // folder.
  if (ConversionOutcome read = relationships("", packageRelationships); read.status != ConversionStatus::Converted) {
    return read;
  }
  for (const Relationship& relationship : packageRelationships) {
    if (relationshipIs(relationship.type, "officeDocument")) {
      mainPart_ = relationship.target;
      break;
    }
  }
  if (mainPart_.empty()) {
    // Without package relationships, the part whose content type is a main document's.
    for (const ContentTypeRule& rule : overrides_) {
      // Takes the first override that fits, such as
      // "application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml".
      // Defaults are no help here because they name an extension and not a part.
      if (rule.type.find(".main+xml") != std::string::npos) {
        // The key is in lower case and may differ from the archive's spelling; lookups ignore
        // case, so it still finds the part.
        mainPart_ = rule.key;
        break;
      }
    }
  }
  // Opening succeeds even when no main part was found; the converters test mainPart() and report
  // that themselves.
  return {};
}

std::string OoxmlPackage::contentType(std::string_view partName) const {
  const std::string key = lowerCase(withoutLeadingSlash(partName));
  for (const ContentTypeRule& rule : overrides_) {
    if (rule.key == key) return rule.type;
  }
  const std::size_t dot = key.rfind('.');
  // The dot has to lie in the last segment: "word.d/media" has a '/' after its dot, so it has no
  // extension and gets no default.
  if (dot != std::string::npos && key.find('/', dot) == std::string::npos) {
    const std::string extension = key.substr(dot + 1);
    for (const ContentTypeRule& rule : defaults_) {
      if (rule.key == extension) return rule.type;
    }
  }
  return {};
}

ConversionOutcome OoxmlPackage::relationships(std::string_view partName, std::vector<Relationship>& out) {
  out.clear();
  const std::string relationshipPart = partName.empty() ? "_rels/.rels" : relationshipPartOf(partName);
  // Asked first because readPart would turn a missing relationship part into a failure, while
  // having none is normal.
  if (!hasPart(relationshipPart)) return {};
  std::string xml;
  if (ConversionOutcome read = readPart(relationshipPart, xml); read.status != ConversionStatus::Converted) return read;
  XmlReader reader(xml);
  for (XmlEvent event = reader.next(); event != XmlEvent::kEnd; event = reader.next()) {
    if (event == XmlEvent::kError) return xmlFailure(relationshipPart, reader);
    if (event != XmlEvent::kStartElement || !reader.is(kRelationshipsNamespace, "Relationship")) continue;
    const std::optional<std::string> mode = reader.attribute("", "TargetMode");
    // An external target is an address outside the package, and resolvePartName would turn it into
    // a meaningless part name.
    if (mode && *mode == "External") continue;
    std::optional<std::string> id = reader.attribute("", "Id");
    std::optional<std::string> type = reader.attribute("", "Type");
    const std::optional<std::string> target = reader.attribute("", "Target");
    if (!id || !type || !target) continue;
    // Targets are relative to the source part, not to the .rels file: "header1.xml" from
    // "word/document.xml" becomes "word/header1.xml", not "word/_rels/header1.xml".
    out.push_back({std::move(*id), std::move(*type), resolvePartName(partName, *target)});
  }
  return {};
}

ConversionOutcome OoxmlPackage::readPart(std::string_view partName, std::string& out) {
  const ZipEntry* entry = archive_.findIgnoringCase(partName);
  if (entry == nullptr) {
    // Cleared so that a caller reusing its buffer does not keep the text of the previous part.
    out.clear();
    return ConversionOutcome::failed(ConversionStatus::Unreadable, "the package has no part " + std::string(partName));
  }
  return outcomeOf(archive_.read(*entry, out));
}

}  // namespace tessaly
