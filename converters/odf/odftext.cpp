// SPDX-License-Identifier: GPL-3.0-or-later
// Turns the XML of an OpenDocument package into paragraphs: one pass per part, an action
// per open element.
#include "converters/odf/odftext.h"

#include <algorithm>
#include <string>
#include <vector>

#include "converters/xml/xmlreader.h"

namespace tessaly {
namespace {

constexpr std::string_view kTextNs = "urn:oasis:names:tc:opendocument:xmlns:text:1.0";
constexpr std::string_view kTableNs = "urn:oasis:names:tc:opendocument:xmlns:table:1.0";
constexpr std::string_view kOfficeNs = "urn:oasis:names:tc:opendocument:xmlns:office:1.0";
constexpr std::string_view kDrawNs = "urn:oasis:names:tc:opendocument:xmlns:drawing:1.0";
constexpr std::string_view kPresentationNs = "urn:oasis:names:tc:opendocument:xmlns:presentation:1.0";
constexpr std::string_view kStyleNs = "urn:oasis:names:tc:opendocument:xmlns:style:1.0";
constexpr std::string_view kSvgNs = "urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0";
constexpr std::string_view kMetaNs = "urn:oasis:names:tc:opendocument:xmlns:meta:1.0";
constexpr std::string_view kDcNs = "http://purl.org/dc/elements/1.1/";

enum class Part { kContent, kStyles };
enum class BodyKind { kUnknown, kText, kSpreadsheet, kPages };

// What an open element does, undone when it ends.
enum class Action {
  kNone,
  kSkip,       // its whole subtree holds no text to read
  kParagraph,  // collects one paragraph
  kRow,        // collects one spreadsheet row
  kDefer,      // what it holds is read after the body (notes) or after its page
  kRegion,     // the part of the XML whose paragraphs are read
  kPage,       // one slide or drawing page
};

class OdfWalker {
 public:
  explicit OdfWalker(ParagraphSink& sink) : sink_(sink) {}

  // False with the reader's message in error when the XML is malformed.
  bool walk(std::string_view xml, Part part, std::string& error);

  BodyKind kind() const { return kind_; }
  bool stopped() const { return stopped_; }

  // The header and footer paragraphs collected from styles.xml, each once.
  void emitHeadersAndFooters() {
    for (const std::string& paragraph : headersAndFooters_) deliverToSink(paragraph);
  }

 private:
  struct Open {
    std::string text;  // Latin-1
    bool row = false;
    int deferDepth = 0;
  };

  Action actionFor(const XmlReader& reader) const;
  void start(const XmlReader& reader, Action action);
  void end(Action action);
  void deliver(std::string text);
  void deliverToSink(std::string_view text) {
    sink_.add(text);
    if (!sink_.accepting()) stopped_ = true;
  }
  void flushDeferred() {
    for (const std::string& paragraph : deferred_) deliverToSink(paragraph);
    deferred_.clear();
  }
  void appendBlank() {
    if (!open_.empty()) open_.back().text.push_back(' ');
  }

  ParagraphSink& sink_;
  Part part_ = Part::kContent;
  BodyKind kind_ = BodyKind::kUnknown;
  std::vector<Action> actions_;  // one per open element
  std::vector<Open> open_;       // paragraphs and rows being collected, innermost last
  int skipping_ = 0;
  int deferDepth_ = 0;
  int region_ = 0;
  std::vector<std::string> deferred_;
  std::vector<std::string> headersAndFooters_;
  bool stopped_ = false;
};

Action OdfWalker::actionFor(const XmlReader& reader) const {
  const std::string_view ns = reader.namespaceUri();
  const std::string_view name = reader.localName();
  if (ns == kTextNs) {
    if (name == "p" || name == "h") return Action::kParagraph;
    if (name == "note-body") return Action::kDefer;
    // Deleted text kept for change tracking, the note's mark ("1"), page numbers that
    // only make sense on paper, and the templates an index is generated from.
    if (name == "tracked-changes" || name == "note-citation" || name == "page-number" || name == "page-count" ||
        (name.size() > 7 && name.substr(name.size() - 7) == "-source")) {
      return Action::kSkip;
    }
    return Action::kNone;
  }
  if (ns == kTableNs) {
    if (name == "table-row" && kind_ == BodyKind::kSpreadsheet) return Action::kRow;
    // A merged cell hides what the cells it covers still hold.
    if (name == "covered-table-cell") return Action::kSkip;
    return Action::kNone;
  }
  if (ns == kOfficeNs) {
    if (name == "body") return part_ == Part::kContent ? Action::kRegion : Action::kNone;
    if (name == "annotation") return Action::kDefer;
    if (name == "forms" || name == "scripts" || name == "event-listeners" || name == "change-info") {
      return Action::kSkip;
    }
    return Action::kNone;
  }
  if (ns == kStyleNs) {
    if (part_ == Part::kStyles && (name == "header" || name == "footer" || name == "header-left" ||
                                   name == "footer-left" || name == "header-first" || name == "footer-first")) {
      return Action::kRegion;
    }
    return Action::kNone;
  }
  if (ns == kDrawNs) {
    if (name == "page" && kind_ == BodyKind::kPages) return Action::kPage;
    return Action::kNone;
  }
  if (ns == kPresentationNs) {
    if (name == "notes") return Action::kDefer;
    // Placeholders for the date, footer and header a slide master fills in.
    if (name == "date-time" || name == "footer" || name == "header") return Action::kSkip;
    return Action::kNone;
  }
  // A comment's author and date, an image's title and description.
  if (ns == kDcNs || (ns == kMetaNs && name == "date-string")) return Action::kSkip;
  if (ns == kSvgNs && (name == "title" || name == "desc")) return Action::kSkip;
  return Action::kNone;
}

void OdfWalker::start(const XmlReader& reader, Action action) {
  if (reader.namespaceUri() == kOfficeNs && part_ == Part::kContent && kind_ == BodyKind::kUnknown) {
    const std::string_view name = reader.localName();
    if (name == "text") kind_ = BodyKind::kText;
    if (name == "spreadsheet") kind_ = BodyKind::kSpreadsheet;
    if (name == "presentation" || name == "drawing") kind_ = BodyKind::kPages;
  }
  switch (action) {
    case Action::kSkip:
      ++skipping_;
      break;
    case Action::kParagraph:
      open_.push_back({std::string(), false, deferDepth_});
      break;
    case Action::kRow:
      open_.push_back({std::string(), true, deferDepth_});
      break;
    case Action::kDefer:
      ++deferDepth_;
      break;
    case Action::kRegion:
      ++region_;
      break;
    case Action::kPage:
    case Action::kNone:
      break;
  }
  if (reader.namespaceUri() == kTextNs) {
    const std::string_view name = reader.localName();
    // Runs of spaces are folded when written, so one blank stands for any text:c count.
    if (name == "s" || name == "tab" || name == "line-break") appendBlank();
  }
}

void OdfWalker::end(Action action) {
  switch (action) {
    case Action::kSkip:
      --skipping_;
      break;
    case Action::kParagraph: {
      Open paragraph = std::move(open_.back());
      open_.pop_back();
      if (!open_.empty() && open_.back().row && open_.back().deferDepth == deferDepth_) {
        // A cell's paragraph joins its row.
        std::string& row = open_.back().text;
        if (!row.empty() && !paragraph.text.empty()) row.push_back(' ');
        row += paragraph.text;
      } else {
        deliver(std::move(paragraph.text));
      }
      break;
    }
    case Action::kRow: {
      Open row = std::move(open_.back());
      open_.pop_back();
      deliver(std::move(row.text));
      break;
    }
    case Action::kDefer:
      --deferDepth_;
      break;
    case Action::kRegion:
      --region_;
      if (part_ == Part::kContent) flushDeferred();
      break;
    case Action::kPage:
      flushDeferred();
      break;
    case Action::kNone:
      break;
  }
}

void OdfWalker::deliver(std::string text) {
  if (region_ == 0) return;
  if (part_ == Part::kStyles) {
    // Left, right and first-page variants and several page styles often repeat a text.
    if (std::find(headersAndFooters_.begin(), headersAndFooters_.end(), text) == headersAndFooters_.end()) {
      headersAndFooters_.push_back(std::move(text));
    }
  } else if (deferDepth_ > 0) {
    deferred_.push_back(std::move(text));
  } else {
    deliverToSink(text);
  }
}

bool OdfWalker::walk(std::string_view xml, Part part, std::string& error) {
  part_ = part;
  actions_.clear();
  open_.clear();
  skipping_ = deferDepth_ = region_ = 0;
  XmlReader reader(xml);
  while (!stopped_) {
    switch (reader.next()) {
      case XmlEvent::kStartElement: {
        const Action action = skipping_ > 0 ? Action::kNone : actionFor(reader);
        actions_.push_back(action);
        if (skipping_ == 0) start(reader, action);
        break;
      }
      case XmlEvent::kEndElement: {
        if (actions_.empty()) break;  // the reader reports unbalanced tags itself
        const Action action = actions_.back();
        actions_.pop_back();
        // Inside a skipped subtree only the skipped element's own end counts.
        if (skipping_ == 0 || action == Action::kSkip) end(action);
        break;
      }
      case XmlEvent::kText:
        if (skipping_ == 0 && !open_.empty()) appendUtf8AsLatin1(open_.back().text, reader.text());
        break;
      case XmlEvent::kEnd:
        return true;
      case XmlEvent::kError:
        error = reader.errorMessage();
        return false;
    }
  }
  return true;
}

// Whether styles.xml may hold a page header or footer: an element named header or footer
// (or one of their -left and -first variants) under any prefix. Most documents have none,
// and walking the styles costs as much as a third of a conversion; a page layout's
// header-style and footer-style elements hold no text.
bool mayHoldHeadersOrFooters(std::string_view xml) {
  for (std::string_view name : {std::string_view(":header"), std::string_view(":footer")}) {
    for (std::size_t at = xml.find(name); at != std::string_view::npos; at = xml.find(name, at + 1)) {
      const std::string_view rest = xml.substr(at + name.size());
      if (rest.empty()) break;
      const char next = rest.front();
      if (next == '>' || next == '/' || next == ' ' || next == '\t' || next == '\n' || next == '\r' ||
          rest.starts_with("-left") || rest.starts_with("-first")) {
        return true;
      }
    }
  }
  return false;
}

}  // namespace

ConversionOutcome convertOdfXml(std::string_view contentXml, std::string_view stylesXml, ParagraphSink& sink) {
  OdfWalker walker(sink);
  std::string error;
  if (!walker.walk(contentXml, Part::kContent, error)) {
    return ConversionOutcome::failed(ConversionStatus::Unreadable, "content.xml: " + error);
  }
  // Headers and footers of spreadsheets and presentations hold sheet names, dates and
  // page numbers that a program fills in, seldom text of the document.
  if (walker.stopped() || walker.kind() != BodyKind::kText || !mayHoldHeadersOrFooters(stylesXml)) return {};
  if (!walker.walk(stylesXml, Part::kStyles, error)) {
    return ConversionOutcome::failed(ConversionStatus::Unreadable, "styles.xml: " + error);
  }
  walker.emitHeadersAndFooters();
  return {};
}

}  // namespace tessaly
