// SPDX-License-Identifier: GPL-3.0-or-later
// An Office Open XML package: the zip archive, its content types and the relationships
// that lead from one part to the next.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "converters/common/conversion.h"
#include "converters/xml/xmlreader.h"
#include "converters/zip/ziparchive.h"

namespace tessaly {

struct Relationship {
  std::string id;
  std::string type;    // the full type URI
  std::string target;  // the part's name, resolved against the source part: "word/header1.xml"
};

// The relationships by id, the first of an id winning; the pointers and views point into
// relationships, which must outlive the index.
std::unordered_map<std::string_view, const Relationship*> indexById(const std::vector<Relationship>& relationships);

// True when a relationship type URI names kind as its last path segment ("header",
// "officeDocument"); the transitional and the strict type URIs differ only before it.
bool relationshipIs(std::string_view type, std::string_view kind);

// The part a relative target of sourcePart names: "word/document.xml" and
// "../customXml/item1.xml" give "customXml/item1.xml"; "/ppt/slides/slide1.xml" is
// absolute. Percent escapes are decoded.
std::string resolvePartName(std::string_view sourcePart, std::string_view target);

// The package held in memory (bytes must outlive it). Not thread safe.
class OoxmlPackage {
 public:
  // Opens the archive and reads [Content_Types].xml and the package relationships.
  // Unreadable with a cause when the bytes are no zip archive or hold no package.
  ConversionOutcome open(std::string_view bytes);

  // The main part the package's officeDocument relationship names ("word/document.xml"),
  // or empty when there is none.
  const std::string& mainPart() const { return mainPart_; }

  // The content type of a part (by override, else by its extension's default), or empty.
  std::string contentType(std::string_view partName) const;

  // The internal relationships of a part in the order of its relationship part; empty
  // when the part has none. Fails when the relationship part is damaged.
  ConversionOutcome relationships(std::string_view partName, std::vector<Relationship>& out);

  // The part's bytes (names compare without regard to ASCII case). Missing parts, and
  // every damage the zip reader finds, fail with a message that names the part;
  // an encrypted entry fails as Encrypted.
  ConversionOutcome readPart(std::string_view partName, std::string& out);

  bool hasPart(std::string_view partName) const { return archive_.findIgnoringCase(partName) != nullptr; }

 private:
  struct ContentTypeRule {
    std::string key;  // an extension (lower case) or a part name without leading '/'
    std::string type;
  };

  ZipArchive archive_;
  std::vector<ContentTypeRule> defaults_;
  std::vector<ContentTypeRule> overrides_;
  std::string mainPart_;
};

// Turns a zip failure into the outcome a converter reports.
ConversionOutcome outcomeOf(const ZipStatus& status);

// The outcome for an XML error inside a part: "word/document.xml: line 3: ...".
ConversionOutcome xmlFailure(std::string_view partName, const XmlReader& reader);

// Reads past the end of the element the reader has just started. False on an error.
bool skipElement(XmlReader& reader);

}  // namespace tessaly
