// SPDX-License-Identifier: GPL-3.0-or-later
// WordprocessingML stories: runs into paragraphs, cells, fields, tracked changes.
#include "converters/ooxml/wordml.h"

#include <cctype>
#include <unordered_set>

#include "converters/ooxml/namespaces.h"
#include "textextract/latin1.h"

namespace tessaly {
namespace {

using ooxml::isWord;

std::optional<std::string> wordAttribute(const XmlReader& reader, std::string_view name) {
  if (auto value = reader.attribute(ooxml::kWordTransitional, name)) return value;
  return reader.attribute(ooxml::kWordStrict, name);
}

std::optional<std::string> relationshipId(const XmlReader& reader) {
  if (auto value = reader.attribute(ooxml::kRelationshipsTransitional, "id")) return value;
  return reader.attribute(ooxml::kRelationshipsStrict, "id");
}

// The character of a w:sym element, when it is a plain character: fonts such as Symbol
// and Wingdings draw pictures at letters' code points, so theirs are left out.
char32_t symbolCharacter(const XmlReader& reader) {
  const std::optional<std::string> font = wordAttribute(reader, "font");
  const std::optional<std::string> code = wordAttribute(reader, "char");
  if (!code || code->empty() || code->size() > 6) return 0;
  if (font && (font->find("Symbol") != std::string::npos || font->find("ding") != std::string::npos)) return 0;
  char32_t value = 0;
  for (char c : *code) {
    int digit;
    if (c >= '0' && c <= '9') {
      digit = c - '0';
    } else if (c >= 'a' && c <= 'f') {
      digit = c - 'a' + 10;
    } else if (c >= 'A' && c <= 'F') {
      digit = c - 'A' + 10;
    } else {
      return 0;
    }
    value = value * 16 + static_cast<char32_t>(digit);
  }
  // Word stores a symbol font's characters shifted into U+F000..U+F0FF.
  if (value >= 0xF000 && value <= 0xF0FF) value -= 0xF000;
  return value > 0x10FFFF ? 0 : value;
}

// Reads one story part (the document, a header, the footnotes ...) into the sink.
class StoryReader {
 public:
  StoryReader(ParagraphSink& sink, std::vector<std::string>* headerFooterIds)
      : sink_(sink), headerFooterIds_(headerFooterIds) {}

  ConversionOutcome read(std::string_view partName, std::string_view xml) {
    XmlReader reader(xml);
    while (sink_.accepting()) {
      const XmlEvent event = reader.next();
      if (event == XmlEvent::kEnd) break;
      if (event == XmlEvent::kError) return xmlFailure(partName, reader);
      if (event == XmlEvent::kStartElement) {
        if (!start(reader)) return xmlFailure(partName, reader);
      } else if (event == XmlEvent::kEndElement) {
        end(reader);
      } else if (inText_ && !fieldInstructionOpen() && !paragraphs_.empty()) {
        appendUtf8AsLatin1(paragraphs_.back(), reader.text());
      }
    }
    return {};
  }

 private:
  // Text shows unless it belongs to a field's instruction or to the result of a page
  // number field, whose value is the page count at the last save, not the document's text.
  // Counted, not searched, so that a document of countless open fields stays linear.
  bool fieldInstructionOpen() const { return hidingFields_ > 0; }

  static bool pageNumberField(std::string_view instruction) {
    const std::size_t start = instruction.find_first_not_of(' ');
    if (start == std::string_view::npos) return false;
    std::string keyword(instruction.substr(start, instruction.find(' ', start) - start));
    for (char& c : keyword) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return keyword == "PAGE" || keyword == "NUMPAGES" || keyword == "SECTIONPAGES" || keyword == "SECTION";
  }

  // Collects an instrText element's text into the innermost field. False on an error.
  bool readInstruction(XmlReader& reader) {
    const int depth = reader.depth();
    while (true) {
      const XmlEvent event = reader.next();
      if (event == XmlEvent::kError || event == XmlEvent::kEnd) return false;
      if (event == XmlEvent::kEndElement && reader.depth() == depth) return true;
      if (event == XmlEvent::kText && !fields_.empty() && !fields_.back().inResult &&
          fields_.back().instruction.size() < kMaxInstruction) {
        fields_.back().instruction += reader.text().substr(0, kMaxInstruction);
      }
    }
  }

  void appendCharacter(char32_t c) {
    if (!paragraphs_.empty() && runs_ > 0 && !fieldInstructionOpen()) appendLatin1(paragraphs_.back(), c);
  }

  // False when a skipped element is damaged.
  bool start(XmlReader& reader) {
    // Alternative content gives the same text twice: the first choice is read, the
    // fallback is left out.
    if (reader.is(ooxml::kMarkupCompatibility, "Fallback")) return skipElement(reader);
    if (!isWord(reader.namespaceUri())) return true;
    const std::string_view name = reader.localName();
    if (name == "p") {
      paragraphs_.emplace_back();
    } else if (name == "r") {
      ++runs_;
    } else if (name == "t") {
      inText_ = true;
    } else if (name == "tc") {
      cells_.emplace_back();
    } else if (name == "instrText") {
      return readInstruction(reader);
    } else if (name == "delText" || name == "delInstrText" || name == "moveFrom") {
      return skipElement(reader);
    } else if (name == "fldSimple") {
      if (pageNumberField(wordAttribute(reader, "instr").value_or(""))) return skipElement(reader);
    } else if (name == "tab" || name == "ptab" || name == "br" || name == "cr") {
      appendCharacter(' ');
    } else if (name == "noBreakHyphen") {
      appendCharacter('-');
    } else if (name == "sym") {
      if (const char32_t c = symbolCharacter(reader)) appendCharacter(c);
    } else if (name == "fldChar") {
      const std::optional<std::string> type = wordAttribute(reader, "fldCharType");
      if (type == "begin") {
        fields_.emplace_back();
        ++hidingFields_;
      } else if (type == "separate" && !fields_.empty() && !fields_.back().inResult) {
        Field& field = fields_.back();
        field.inResult = true;
        if (!pageNumberField(field.instruction)) --hidingFields_;
      } else if (type == "end" && !fields_.empty()) {
        if (!fields_.back().inResult || pageNumberField(fields_.back().instruction)) --hidingFields_;
        fields_.pop_back();
      }
    } else if ((name == "headerReference" || name == "footerReference") && headerFooterIds_ != nullptr) {
      if (std::optional<std::string> id = relationshipId(reader)) headerFooterIds_->push_back(*id);
    }
    return true;
  }

  void end(const XmlReader& reader) {
    if (!isWord(reader.namespaceUri())) return;
    const std::string_view name = reader.localName();
    if (name == "t") {
      inText_ = false;
    } else if (name == "r") {
      if (runs_ > 0) --runs_;
    } else if (name == "p" && !paragraphs_.empty()) {
      std::string text = std::move(paragraphs_.back());
      paragraphs_.pop_back();
      // A paragraph of a cell becomes part of the cell's one paragraph; a text box's
      // paragraph inside a paragraph is a paragraph of its own.
      if (!cells_.empty() && paragraphs_.empty()) {
        if (!cells_.back().empty()) cells_.back() += ' ';
        cells_.back() += text;
      } else {
        sink_.add(text);
      }
    } else if (name == "tc" && !cells_.empty()) {
      std::string text = std::move(cells_.back());
      cells_.pop_back();
      sink_.add(text);
    }
  }

  ParagraphSink& sink_;
  std::vector<std::string>* headerFooterIds_;
  std::vector<std::string> paragraphs_;
  std::vector<std::string> cells_;
  struct Field {
    bool inResult = false;  // past its separator
    std::string instruction;
  };
  std::vector<Field> fields_;  // the open fields, innermost last
  int hidingFields_ = 0;       // open fields in their instruction or of a page number
  // Enough for any keyword and its switches; an instruction is only looked at for its keyword.
  static constexpr std::size_t kMaxInstruction = 256;
  int runs_ = 0;
  bool inText_ = false;
};

ConversionOutcome readStory(OoxmlPackage& package, const std::string& partName, ParagraphSink& sink,
                            std::vector<std::string>* headerFooterIds = nullptr) {
  std::string xml;
  if (ConversionOutcome read = package.readPart(partName, xml); read.status != ConversionStatus::Converted) {
    return read;
  }
  return StoryReader(sink, headerFooterIds).read(partName, xml);
}

}  // namespace

ConversionOutcome convertWordprocessing(OoxmlPackage& package, ParagraphSink& sink) {
  const std::string& main = package.mainPart();
  if (main.empty() || !package.hasPart(main)) {
    return ConversionOutcome::failed(ConversionStatus::Unreadable,
                                     "not a Word document: the package has no main document part");
  }
  std::vector<std::string> headerFooterIds;
  if (ConversionOutcome body = readStory(package, main, sink, &headerFooterIds);
      body.status != ConversionStatus::Converted) {
    return body;
  }
  std::vector<Relationship> relationships;
  if (ConversionOutcome read = package.relationships(main, relationships); read.status != ConversionStatus::Converted) {
    return read;
  }
  std::vector<std::string> stories;
  std::unordered_set<std::string> seen;
  auto addStory = [&](const std::string& part) {
    if (seen.insert(part).second) stories.push_back(part);
  };
  const auto byId = indexById(relationships);
  for (const std::string& id : headerFooterIds) {
    const auto found = byId.find(id);
    if (found != byId.end() &&
        (relationshipIs(found->second->type, "header") || relationshipIs(found->second->type, "footer"))) {
      addStory(found->second->target);
    }
  }
  for (const char* kind : {"footnotes", "endnotes", "comments"}) {
    for (const Relationship& relationship : relationships) {
      if (relationshipIs(relationship.type, kind)) addStory(relationship.target);
    }
  }
  for (const std::string& part : stories) {
    if (!sink.accepting()) break;
    if (!package.hasPart(part)) continue;  // a dangling relationship holds no text
    if (ConversionOutcome read = readStory(package, part, sink); read.status != ConversionStatus::Converted) {
      return read;
    }
  }
  return {};
}

}  // namespace tessaly
