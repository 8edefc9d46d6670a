// SPDX-License-Identifier: GPL-3.0-or-later
// SpreadsheetML: the shared string table, the workbook's sheet order, rows of cells.
#include "converters/ooxml/spreadsheetml.h"

#include <charconv>

#include "converters/ooxml/namespaces.h"

namespace tessaly {
namespace {

using ooxml::isSheet;

// Turns a workbook into one paragraph per row. convertSpreadsheet loads the shared string table
// first, because readSheet replaces a cell's index by its string as soon as the cell ends. It then
// takes the sheet order from the workbook part, maps each relationship id to a worksheet part and
// reads the sheets one after another into the sink. Rows are built in Latin-1, the form the shared
// strings already have. A sink that stops accepting ends the work as a success, a damaged part as
// a failure. Relationship ids are accepted in the transitional and the strict namespace.
std::optional<std::string> relationshipId(const XmlReader& reader) {
  if (auto value = reader.attribute(ooxml::kRelationshipsTransitional, "id")) return value;
  return reader.attribute(ooxml::kRelationshipsStrict, "id");
}

// The shared strings, each already in Latin-1; phonetic readings (rPh) are left out.
ConversionOutcome readSharedStrings(OoxmlPackage& package, const std::string& partName,
                                    std::vector<std::string>& strings) {
  std::string xml;
  if (ConversionOutcome read = package.readPart(partName, xml); read.status != ConversionStatus::Converted) {
    return read;
  }
  XmlReader reader(xml);
  bool inText = false;
  while (true) {
    const XmlEvent event = reader.next();
    if (event == XmlEvent::kEnd) return {};
    if (event == XmlEvent::kError) return xmlFailure(partName, reader);
    if (event == XmlEvent::kStartElement && isSheet(reader.namespaceUri())) {
      if (reader.localName() == "si") {
        // Each si takes a slot even if it turns out empty, since cells refer to strings by
        // position and a missing slot would shift all later ones.
        strings.emplace_back();
      } else if (reader.localName() == "t") {
        inText = true;
      } else if (reader.localName() == "rPh" && !skipElement(reader)) {
        // Reached only when the skip fails; for an intact rPh the condition itself has already
        // read past the element.
        return xmlFailure(partName, reader);
      }
    } else if (event == XmlEvent::kEndElement && reader.localName() == "t") {
      inText = false;
    } else if (event == XmlEvent::kText && inText && !strings.empty()) {
      // A string with mixed formatting has several t elements, which all join the same entry
      // without a blank between them.
      appendUtf8AsLatin1(strings.back(), reader.text());
    }
  }
}

ConversionOutcome readSheet(OoxmlPackage& package, const std::string& partName,
                            const std::vector<std::string>& sharedStrings, ParagraphSink& sink) {
  std::string xml;
  if (ConversionOutcome read = package.readPart(partName, xml); read.status != ConversionStatus::Converted) {
    return read;
  }
  XmlReader reader(xml);
  std::string row;
  std::string cellType;
  std::string value;  // the v element's text, UTF-8
  bool inValue = false;
  bool inInlineText = false;
  bool inRow = false;
  while (sink.accepting()) {
    const XmlEvent event = reader.next();
    if (event == XmlEvent::kEnd) break;
    if (event == XmlEvent::kError) return xmlFailure(partName, reader);
    // Only element events have a namespace to ask for; text is handled by the last branch.
    const bool sheetElement = event != XmlEvent::kText && isSheet(reader.namespaceUri());
    if (event == XmlEvent::kStartElement && sheetElement) {
      const std::string_view name = reader.localName();
      if (name == "row") {
        row.clear();
        inRow = true;
      } else if (name == "c") {
        // A cell without a t attribute is a number, the format's default.
        cellType = reader.attribute("", "t").value_or("n");
        // Cleared for each cell, so that one without a v element does not repeat the value of the
        // cell before it.
        value.clear();
      } else if (name == "v") {
        inValue = true;
      } else if (name == "is") {
        // Inline text goes straight into the row, so its separator has to be added here. The value
        // stays empty for such a cell, and the end of the cell adds nothing more.
        if (!row.empty()) row += ' ';
      } else if (name == "t") {
        inInlineText = true;
      } else if ((name == "f" || name == "rPh") && !skipElement(reader)) {
        // The skip in the condition matters for rPh, whose t elements would otherwise put the
        // phonetic reading into the row.
        return xmlFailure(partName, reader);
      }
    } else if (event == XmlEvent::kEndElement && sheetElement) {
      const std::string_view name = reader.localName();
      if (name == "v") {
        inValue = false;
      } else if (name == "t") {
        inInlineText = false;
      } else if (name == "c" && !value.empty()) {
        // Cells without a value add no blank, so columns do not line up: "x" in A1 and "y" in C1
        // give "x y".
        if (!row.empty()) row += ' ';
        if (cellType == "s") {
          std::size_t index = 0;
          const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), index);
          // The whole value must be a number within the table. With three strings, "2" gives the
          // last one, while "3", "-1" and "2x" add no text.
          if (error == std::errc() && end == value.data() + value.size() && index < sharedStrings.size()) {
            row += sharedStrings[index];
          }
        } else {
          // Other types go in as stored, so a boolean cell reads as "1" or "0".
          appendUtf8AsLatin1(row, value);
        }
      } else if (name == "row" && inRow) {
        // A row without values is still passed on, as an empty paragraph.
        sink.add(row);
        inRow = false;
      }
    } else if (event == XmlEvent::kText) {
      if (inValue) {
        // Kept apart from the row until the cell ends, because a shared string's index can be
        // looked up only once it is complete.
        value += reader.text();
      } else if (inInlineText && inRow) {
        appendUtf8AsLatin1(row, reader.text());
      }
    }
  }
  return {};
}

}  // namespace

ConversionOutcome convertSpreadsheet(OoxmlPackage& package, ParagraphSink& sink) {
  const std::string& workbook = package.mainPart();
  if (workbook.empty() || !package.hasPart(workbook)) {
    return ConversionOutcome::failed(ConversionStatus::Unreadable,
                                     "not a spreadsheet: the package has no workbook part");
  }
  std::vector<Relationship> relationships;
  if (ConversionOutcome read = package.relationships(workbook, relationships);
      read.status != ConversionStatus::Converted) {
    return read;
  }
  std::vector<std::string> sharedStrings;
  for (const Relationship& relationship : relationships) {
    // The table is found by its relationship type and not by a fixed file name. Without one the
    // vector stays empty, and cells that refer to it add no text.
    if (relationshipIs(relationship.type, "sharedStrings") && package.hasPart(relationship.target)) {
      if (ConversionOutcome read = readSharedStrings(package, relationship.target, sharedStrings);
          read.status != ConversionStatus::Converted) {
        return read;
      }
      // A workbook has one table; appending a second would not change the indexes of the first but
      // mix in strings no cell means.
      break;
    }
  }

  std::string xml;
  if (ConversionOutcome read = package.readPart(workbook, xml); read.status != ConversionStatus::Converted) {
    return read;
  }
  std::vector<std::string> sheets;
  // Holds pointers into relationships, which therefore must not change from here on.
  const auto byId = indexById(relationships);
  XmlReader reader(xml);
  while (true) {
    const XmlEvent event = reader.next();
    if (event == XmlEvent::kEnd) break;
    if (event == XmlEvent::kError) return xmlFailure(workbook, reader);
    if (event != XmlEvent::kStartElement || !isSheet(reader.namespaceUri()) || reader.localName() != "sheet") {
      continue;
    }
    const std::optional<std::string> id = relationshipId(reader);
    const auto found = id ? byId.find(*id) : byId.end();
    // The workbook lists chart sheets among its sheets too; their relationship has another type,
    // so they are left out here.
    if (found != byId.end() && relationshipIs(found->second->type, "worksheet")) {
      // The sheet's state attribute is not looked at, so hidden sheets are read like visible ones.
      sheets.push_back(found->second->target);
    }
  }
  for (const std::string& sheet : sheets) {
    if (!sink.accepting()) break;
    // A relationship to an absent part is passed over, as readSheet would fail the whole document
    // on it.
    if (!package.hasPart(sheet)) continue;
    if (ConversionOutcome read = readSheet(package, sheet, sharedStrings, sink);
        read.status != ConversionStatus::Converted) {
      return read;
    }
  }
  return {};
}

}  // namespace tessaly
