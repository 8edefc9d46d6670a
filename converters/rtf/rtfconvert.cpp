// SPDX-License-Identifier: GPL-3.0-or-later
// The RTF reader: a stack of group states over the tokenizer, which decides for every
// character whether it is document text and in which code page it is written.
#include "converters/rtf/rtfconvert.h"

#include <algorithm>
#include <map>
#include <set>
#include <vector>

#include "converters/common/wholefile.h"
#include "converters/rtf/codepage.h"
#include "converters/rtf/rtfcontrols.h"
#include "converters/rtf/rtftokenizer.h"
#include "textextract/latin1.h"

namespace tessaly {
namespace {

constexpr std::size_t kMaxFileBytes = std::size_t{1} << 30;
// Real documents name a few dozen fonts; the cap keeps a hostile table small.
constexpr std::size_t kMaxFonts = 4096;
// A field's code is only looked at for its first word.
constexpr std::size_t kMaxFieldCodeBytes = 64;
// Fallbacks are a character or two; a huge \ucN would swallow the text that follows.
constexpr long kMaxUnicodeSkip = 16;

enum class Destination { Text, Skipped, FontTable, FieldCode };

struct GroupState {
  Destination destination = Destination::Text;
  bool deferred = false;      // text goes to the stories read after the body
  bool headerOrFooter = false;  // ... of a header or footer, which every section repeats
  bool storyStart = false;    // this group opened a deferred story
  bool ownsField = false;     // this group opened a field
  bool starred = false;       // "\*" seen: an unknown destination word is skipped
  bool hidden = false;
  long unicodeSkip = 1;
  long font = -1;             // -1: the default font
};

bool isPageNumberField(const std::string& code) {
  std::size_t start = code.find_first_not_of(' ');
  if (start == std::string::npos) return false;
  std::size_t end = code.find(' ', start);
  std::string word = code.substr(start, end == std::string::npos ? std::string::npos : end - start);
  for (char& c : word) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
  return word == "PAGE" || word == "NUMPAGES" || word == "SECTIONPAGES";
}

class RtfReader {
 public:
  explicit RtfReader(ParagraphSink& sink) : sink_(sink) {}

  ConversionOutcome read(std::string_view document);

 private:
  void controlWord(const RtfToken& token);
  void controlSymbol(char symbol);
  void character(char32_t cp);
  void codePageByte(unsigned char b);
  void endParagraph();
  // True while a character still belongs to the fallback of the last \uN: it is dropped.
  bool consumeFallback();
  CodePage currentCodePage() const;
  GroupState& top() { return groups_.back(); }

  ParagraphSink& sink_;
  std::vector<GroupState> groups_;
  std::vector<std::string> fieldCodes_;
  std::string paragraph_;
  std::string storyParagraph_;
  struct StoryParagraph {
    std::string text;
    bool headerOrFooter;
  };

  std::vector<StoryParagraph> stories_;
  std::map<long, long> fontCharsets_;
  long fontBeingDefined_ = -1;
  long defaultFont_ = -1;
  CodePage documentCodePage_ = CodePage::Windows1252;
  long fallbackLeft_ = 0;
  char32_t highSurrogate_ = 0;
};

ConversionOutcome RtfReader::read(std::string_view document) {
  std::size_t start = document.find_first_not_of(" \t\r\n");
  if (document.empty() || start == std::string_view::npos)
    return ConversionOutcome::failed(ConversionStatus::Unreadable, "the file is empty");
  if (document.substr(start, 5) != "{\\rtf")
    return ConversionOutcome::failed(ConversionStatus::Unreadable,
                                     "not an RTF document: it does not start with {\\rtf");
  RtfTokenizer tokenizer(document.substr(start));
  for (;;) {
    RtfToken token = tokenizer.next();
    switch (token.kind) {
      case RtfToken::Kind::End:
        return ConversionOutcome::failed(
            ConversionStatus::Unreadable,
            "truncated: the document ends inside " + std::to_string(groups_.size()) + " open groups");
      case RtfToken::Kind::GroupStart:
        if (static_cast<int>(groups_.size()) >= kMaxRtfGroupDepth)
          return ConversionOutcome::failed(
              ConversionStatus::Unreadable,
              "groups nested deeper than " + std::to_string(kMaxRtfGroupDepth) + " levels");
        groups_.push_back(groups_.empty() ? GroupState{} : top());
        top().storyStart = top().ownsField = top().starred = false;
        fallbackLeft_ = 0;
        break;
      case RtfToken::Kind::GroupEnd: {
        GroupState closed = top();
        groups_.pop_back();
        fallbackLeft_ = 0;
        if (closed.ownsField && !fieldCodes_.empty()) fieldCodes_.pop_back();
        if (closed.storyStart) {
          stories_.push_back({std::move(storyParagraph_), closed.headerOrFooter});
          storyParagraph_.clear();
        }
        if (groups_.empty()) {
          // The document's own group is closed: whatever follows is not part of it.
          if (!paragraph_.empty()) sink_.add(paragraph_);
          // Each section may repeat the same header and footer: their text counts once.
          std::set<std::string> headerText;
          for (const StoryParagraph& story : stories_) {
            if (!sink_.accepting()) break;
            if (story.text.empty() || (story.headerOrFooter && !headerText.insert(story.text).second)) continue;
            sink_.add(story.text);
          }
          return {};
        }
        break;
      }
      case RtfToken::Kind::ControlWord:
        controlWord(token);
        break;
      case RtfToken::Kind::ControlSymbol:
        controlSymbol(token.symbol);
        break;
      case RtfToken::Kind::HexByte:
        codePageByte(token.byteValue);
        break;
      case RtfToken::Kind::Text:
        codePageByte(token.byteValue);
        break;
      case RtfToken::Kind::Binary:
        consumeFallback();
        break;
    }
    if (!sink_.accepting()) return {};
  }
}

void RtfReader::controlWord(const RtfToken& token) {
  GroupState& group = top();
  RtfControl control = classifyRtfControl(token.name);
  if (group.starred) {
    group.starred = false;
    if (control != RtfControl::FieldInstruction) {
      group.destination = Destination::Skipped;
      return;
    }
  }
  switch (control) {
    case RtfControl::SkippedDestination:
      group.destination = Destination::Skipped;
      return;
    case RtfControl::FontTable:
      group.destination = Destination::FontTable;
      return;
    case RtfControl::DocumentCodePage:
      if (token.name == "ansi") documentCodePage_ = CodePage::Windows1252;
      else if (token.name == "mac") documentCodePage_ = CodePage::MacRoman;
      else if (token.name == "pc") documentCodePage_ = CodePage::Dos437;
      else if (token.name == "pca") documentCodePage_ = CodePage::Dos850;
      else documentCodePage_ = codePageFromNumber(token.parameter);
      return;
    case RtfControl::DefaultFont:
      defaultFont_ = token.parameter;
      return;
    default:
      break;
  }

  if (group.destination == Destination::FontTable) {
    if (control == RtfControl::Font) {
      fontBeingDefined_ = token.parameter;
    } else if ((control == RtfControl::FontCharset || control == RtfControl::FontCodePage) &&
               fontBeingDefined_ >= 0 &&
               (fontCharsets_.size() < kMaxFonts || fontCharsets_.count(fontBeingDefined_))) {
      // A code page given by number is kept negative, a character set positive.
      fontCharsets_[fontBeingDefined_] =
          control == RtfControl::FontCharset ? token.parameter : -1 - token.parameter;
    }
    return;
  }
  if (group.destination != Destination::Text) return;

  switch (control) {
    case RtfControl::Unicode: {
      long value = token.parameter < 0 ? token.parameter + 65536 : token.parameter;
      if (consumeFallback()) return;
      character(static_cast<char32_t>(value & 0xFFFF));
      fallbackLeft_ = group.unicodeSkip;
      return;
    }
    case RtfControl::UnicodeSkipCount:
      group.unicodeSkip = std::clamp(token.parameter, 0L, kMaxUnicodeSkip);
      return;
    case RtfControl::Field:
      fieldCodes_.emplace_back();
      group.ownsField = true;
      return;
    case RtfControl::FieldInstruction:
      group.destination = Destination::FieldCode;
      return;
    case RtfControl::FieldResult:
      if (!fieldCodes_.empty() && isPageNumberField(fieldCodes_.back()))
        group.destination = Destination::Skipped;
      return;
    case RtfControl::DeferredStory:
      if (!group.deferred) {
        group.deferred = true;
        group.storyStart = true;
        group.headerOrFooter = token.name.rfind("header", 0) == 0 || token.name.rfind("footer", 0) == 0;
      }
      return;
    case RtfControl::Hidden:
      group.hidden = !token.hasParameter || token.parameter != 0;
      return;
    case RtfControl::Plain:
      group.hidden = false;
      group.font = -1;
      return;
    case RtfControl::Font:
      group.font = token.parameter;
      return;
    case RtfControl::ParagraphEnd:
      if (!consumeFallback()) endParagraph();
      return;
    case RtfControl::Character:
      if (!consumeFallback()) character(rtfControlCharacter(token.name));
      return;
    default:
      consumeFallback();
      return;
  }
}

void RtfReader::controlSymbol(char symbol) {
  GroupState& group = top();
  if (symbol == '*') {
    group.starred = true;
    return;
  }
  if (group.destination != Destination::Text && group.destination != Destination::FieldCode) return;
  if (consumeFallback()) return;
  switch (symbol) {
    case '\\':
    case '{':
    case '}':
      character(static_cast<unsigned char>(symbol));
      return;
    case '~':
      character(0xA0);
      return;
    case '_':
      character('-');
      return;
    default:
      // "\-" (optional hyphen), "\|" and "\:" (index formulas) and unknown symbols show nothing.
      return;
  }
}

void RtfReader::codePageByte(unsigned char b) {
  Destination destination = top().destination;
  if (destination != Destination::Text && destination != Destination::FieldCode) return;
  if (consumeFallback()) return;
  character(decodeCodePageByte(currentCodePage(), b));
}

CodePage RtfReader::currentCodePage() const {
  long font = groups_.back().font >= 0 ? groups_.back().font : defaultFont_;
  auto it = fontCharsets_.find(font);
  if (it == fontCharsets_.end()) return documentCodePage_;
  if (it->second < 0) return codePageFromNumber(-1 - it->second);
  return codePageFromFontCharset(it->second, documentCodePage_);
}

bool RtfReader::consumeFallback() {
  if (fallbackLeft_ <= 0) return false;
  --fallbackLeft_;
  return true;
}

void RtfReader::character(char32_t cp) {
  const GroupState& group = groups_.back();
  if (group.destination == Destination::FieldCode) {
    if (!fieldCodes_.empty() && fieldCodes_.back().size() < kMaxFieldCodeBytes && cp < 0x80)
      fieldCodes_.back() += static_cast<char>(cp);
    return;
  }
  if (group.hidden) return;
  // A character outside the Basic Multilingual Plane comes as two \uN surrogates.
  if (cp >= 0xD800 && cp <= 0xDBFF) {
    highSurrogate_ = cp;
    return;
  }
  if (cp >= 0xDC00 && cp <= 0xDFFF) {
    if (highSurrogate_ == 0) return;
    cp = 0x10000 + ((highSurrogate_ - 0xD800) << 10) + (cp - 0xDC00);
  }
  highSurrogate_ = 0;
  appendLatin1(group.deferred ? storyParagraph_ : paragraph_, cp);
}

void RtfReader::endParagraph() {
  if (top().deferred) {
    stories_.push_back({std::move(storyParagraph_), top().headerOrFooter});
    storyParagraph_.clear();
    return;
  }
  // Empty paragraphs (\par\par) show nothing; the sink need not see them.
  if (!paragraph_.empty()) sink_.add(paragraph_);
  paragraph_.clear();
}

}  // namespace

ConversionOutcome convertRtf(std::string_view documentBytes, ParagraphSink& sink) {
  RtfReader reader(sink);
  return reader.read(documentBytes);
}

ConversionOutcome convertRtfFile(const std::string& path, ParagraphSink& sink) {
  std::string bytes;
  ConversionOutcome read = readWholeFile(path, kMaxFileBytes, bytes);
  if (read.status != ConversionStatus::Converted) return read;
  return convertRtf(bytes, sink);
}

}  // namespace tessaly
