// SPDX-License-Identifier: GPL-3.0-or-later
// PresentationML: slide order from the presentation part, DrawingML text paragraphs.
#include "converters/ooxml/presentationml.h"

#include "converters/ooxml/namespaces.h"

namespace tessaly {
namespace {

using ooxml::isDrawing;
using ooxml::isPresentation;

// Reads a presentation in two passes, first all slides and then their notes pages.
// convertPresentation takes the slide order from the sldId elements of the main part, turns each
// relationship id into a part name and hands the part to readSlide, which serves slides and notes
// alike. readSlide follows the XML events with a few flags and passes each finished DrawingML
// paragraph to the sink. Once the sink stops accepting, the work ends early and still counts as
// success, whereas a damaged part ends it with a failure. Relationship ids are accepted in the
// transitional and the strict namespace.
std::optional<std::string> relationshipId(const XmlReader& reader) {
  if (auto value = reader.attribute(ooxml::kRelationshipsTransitional, "id")) return value;
  return reader.attribute(ooxml::kRelationshipsStrict, "id");
}

// Placeholders whose text the application fills in rather than the author: on notes
// pages also the header and footer, which repeat on every page.
bool generatedPlaceholder(std::string_view type, bool notes) {
  return type == "sldNum" || type == "dt" || type == "sldImg" || (notes && (type == "hdr" || type == "ftr"));
}

ConversionOutcome readSlide(OoxmlPackage& package, const std::string& partName, bool notes, ParagraphSink& sink) {
  std::string xml;
  if (ConversionOutcome read = package.readPart(partName, xml); read.status != ConversionStatus::Converted) {
    return read;
  }
  XmlReader reader(xml);
  std::string paragraph;
  bool inParagraph = false;
  bool inText = false;
  int shapeDepth = 0;  // depth of the p:sp whose placeholder decides about its text, or 0
  bool skipShape = false;
  // Asked before each event, so a full sink also ends the parsing; damage further on in the part
  // is then not reported.
  while (sink.accepting()) {
    const XmlEvent event = reader.next();
    if (event == XmlEvent::kEnd) break;
    if (event == XmlEvent::kError) return xmlFailure(partName, reader);
    if (event == XmlEvent::kStartElement) {
      if (reader.is(ooxml::kMarkupCompatibility, "Fallback")) {
        // Alternative content holds the same text again in its fallback, so reading both would
        // double it.
        if (!skipElement(reader)) return xmlFailure(partName, reader);
        continue;
      }
      const std::string_view name = reader.localName();
      if (isPresentation(reader.namespaceUri())) {
        if (name == "sp") {
          // The depth is kept so that the end tag of this very shape can be recognised below.
          shapeDepth = reader.depth();
          skipShape = false;
        } else if (name == "ph" && shapeDepth > 0) {
          // The ph element stands in the shape's properties, ahead of its txBody, so the decision
          // is made before the text arrives. A ph of type "sldNum" makes the next txBody be
          // skipped; one without a type gives an empty string and its text is kept.
          skipShape = generatedPlaceholder(reader.attribute("", "type").value_or(""), notes);
        } else if (name == "txBody" && skipShape) {
          if (!skipElement(reader)) return xmlFailure(partName, reader);
        }
      } else if (isDrawing(reader.namespaceUri())) {
        if (name == "p") {
          // Starts afresh for each paragraph; one without text still reaches the sink, as an empty
          // string.
          paragraph.clear();
          inParagraph = true;
        } else if (name == "t") {
          inText = true;
        } else if (name == "br" && inParagraph) {
          // A line break does not end the paragraph: "one", br, "two" gives "one two".
          paragraph += ' ';
        } else if (name == "txBody" && skipShape) {
          // Table cells carry a txBody of the DrawingML namespace. They are kept, because
          // skipShape is cleared when its shape closes and a table does not lie inside a p:sp.
          if (!skipElement(reader)) return xmlFailure(partName, reader);
        }
      }
    } else if (event == XmlEvent::kEndElement) {
      const std::string_view name = reader.localName();
      if (isDrawing(reader.namespaceUri())) {
        if (name == "t") {
          inText = false;
        } else if (name == "p" && inParagraph) {
          sink.add(paragraph);
          inParagraph = false;
        }
      } else if (isPresentation(reader.namespaceUri()) && name == "sp" && reader.depth() == shapeDepth) {
        shapeDepth = 0;
        skipShape = false;
      }
    } else if (inText && inParagraph) {
      // Both flags are needed: blanks between elements arrive as text too and must not enter the
      // paragraph.
      appendUtf8AsLatin1(paragraph, reader.text());
    }
  }
  return {};
}

}  // namespace

ConversionOutcome convertPresentation(OoxmlPackage& package, ParagraphSink& sink) {
  const std::string& presentation = package.mainPart();
  if (presentation.empty() || !package.hasPart(presentation)) {
    return ConversionOutcome::failed(ConversionStatus::Unreadable,
                                     "not a presentation: the package has no presentation part");
  }
  std::vector<Relationship> relationships;
  if (ConversionOutcome read = package.relationships(presentation, relationships);
      read.status != ConversionStatus::Converted) {
    return read;
  }
  std::string xml;
  if (ConversionOutcome read = package.readPart(presentation, xml); read.status != ConversionStatus::Converted) {
    return read;
  }
  std::vector<std::string> slides;
  const auto byId = indexById(relationships);
  XmlReader reader(xml);
  while (true) {
    const XmlEvent event = reader.next();
    if (event == XmlEvent::kEnd) break;
    if (event == XmlEvent::kError) return xmlFailure(presentation, reader);
    if (event != XmlEvent::kStartElement || !isPresentation(reader.namespaceUri()) || reader.localName() != "sldId") {
      continue;
    }
    const std::optional<std::string> id = relationshipId(reader);
    // An absent id is treated like an unknown one, and the entry is passed over without failing
    // the document.
    const auto found = id ? byId.find(*id) : byId.end();
    if (found != byId.end() && relationshipIs(found->second->type, "slide")) {
      // Pushed in the order of the sldId elements, which is the order of the show; the
      // relationship part may list the same slides differently.
      slides.push_back(found->second->target);
    }
  }

  // Collected while the slides are read, so that the notes follow after the last slide but keep
  // the slides' order.
  std::vector<std::string> notesPages;
  for (const std::string& slide : slides) {
    if (!sink.accepting()) return {};
    // A slide whose part is absent is left out together with its notes, as its relationships are
    // not read either.
    if (!package.hasPart(slide)) continue;
    if (ConversionOutcome read = readSlide(package, slide, false, sink); read.status != ConversionStatus::Converted) {
      return read;
    }
    std::vector<Relationship> slideRelationships;
    if (ConversionOutcome read = package.relationships(slide, slideRelationships);
        read.status != ConversionStatus::Converted) {
      return read;
    }
    for (const Relationship& relationship : slideRelationships) {
      if (relationshipIs(relationship.type, "notesSlide")) notesPages.push_back(relationship.target);
    }
  }
  for (const std::string& notes : notesPages) {
    if (!sink.accepting()) break;
    if (!package.hasPart(notes)) continue;
    // The true argument also leaves out the header and footer placeholders, which stay in when a
    // slide is read.
    if (ConversionOutcome read = readSlide(package, notes, true, sink); read.status != ConversionStatus::Converted) {
      return read;
    }
  }
  return {};
}

}  // namespace tessaly
