// SPDX-License-Identifier: GPL-3.0-or-later
// The catalogue reader: a tag walk that knows CDATA sections and comments, checks the
// file's shape while it reads, and keeps every entry it can.
#include "dbservices/cataloguereader.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <fstream>
#include <iterator>
#include <optional>

#include "dbservices/cdatavalue.h"
#include "dbservices/tagscanner.h"
#include "platform/files.h"

namespace tessaly {
namespace {

constexpr std::string_view kCdataOpening = "<![CDATA[";
constexpr std::string_view kCdataClosing = "]]>";

// The values index kFieldTags, seen_ and raw_, so their order must match the tag list below;
// kFieldCount must stay last because it gives the arrays their size.
enum Field { kDate, kName, kLink, kHtmlResult, kContent, kFieldCount };
constexpr std::array<std::string_view, kFieldCount> kFieldTags = {"date", "name", "link",
                                                                 "htmlresult", "content"};

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

char lowerCase(char c) {
  // Passing a negative value other than EOF to tolower is undefined, and bytes above 0x7F are
  // negative where char is signed, hence the cast.
  return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

bool startsWithIgnoreCase(std::string_view text, std::size_t at, std::string_view prefix) {
  // `at` must not exceed the text's size, or the unsigned subtraction wraps and the loop reads
  // past the end.
  if (text.size() - at < prefix.size()) {
    return false;
  }
  for (std::size_t k = 0; k < prefix.size(); ++k) {
    if (lowerCase(text[at + k]) != lowerCase(prefix[k])) {
      return false;
    }
  }
  return true;
}

// The comparison is exact, so the name must already be in lower case when it arrives here.
int fieldIndex(std::string_view name) {
  for (std::size_t k = 0; k < kFieldTags.size(); ++k) {
    if (kFieldTags[k] == name) {
      return static_cast<int>(k);
    }
  }
  return -1;
}

// Walks one catalogue text and fills the reading it was given. toLatin1 prepares the text; read
// then steps from markup to markup, readMarkup finds where each piece ends, and handleTag moves
// level_ and collects field texts until appendRecord turns them into an entry. Problems are noted
// but do not stop the walk unless the text ends inside markup. One Reader serves one text, since
// read does not reset the level or the entry count.
class Reader {
 public:
  explicit Reader(CatalogueReading& reading) : reading_(reading) {}

  // Notes the first problem only: it is the one a user can find and mend first.
  void note(CatalogueDamage damage, std::string detail) {
    if (reading_.damage == CatalogueDamage::kNone) {
      reading_.damage = damage;
      reading_.detail = std::move(detail);
    }
  }

  // Text as ISO-8859-1 bytes: UTF-16 with a byte order mark is decoded, a UTF-8 byte
  // order mark skipped and NUL bytes dropped, each noted.
  std::string toLatin1(std::string_view raw) {
    std::string text;
    const bool littleEndian = raw.size() >= 2 && raw[0] == '\xFF' && raw[1] == '\xFE';
    const bool bigEndian = raw.size() >= 2 && raw[0] == '\xFE' && raw[1] == '\xFF';
    if (littleEndian || bigEndian) {
      note(CatalogueDamage::kNotLatin1, "it is UTF-16 text");
      text.reserve(raw.size() / 2);
      // Starts after the two mark bytes and takes two bytes a time; an odd last byte is left out.
      // In little-endian text the bytes 41 00 give 0x0041, an "A", while AC 20 gives 0x20AC, which
      // is above 0xFF and becomes '?'.
      for (std::size_t k = 2; k + 1 < raw.size(); k += 2) {
        unsigned low = static_cast<unsigned char>(raw[littleEndian ? k : k + 1]);
        unsigned high = static_cast<unsigned char>(raw[littleEndian ? k + 1 : k]);
        unsigned unit = high << 8 | low;
        if (unit >= 0xDC00 && unit <= 0xDFFF) {
          continue;  // the second half of a pair already became one '?'
        }
        text.push_back(unit <= 0xFF ? static_cast<char>(unit) : '?');
      }
    } else if (raw.substr(0, 3) == "\xEF\xBB\xBF") {
      note(CatalogueDamage::kNotLatin1, "it begins with a UTF-8 byte order mark");
      text.assign(raw.substr(3));
    } else {
      text.assign(raw);
    }
    // Compacts the text in place. This works because `kept` never runs ahead of the character
    // being read.
    std::size_t kept = 0;
    for (char c : text) {
      if (c != '\0') {
        text[kept++] = c;
      }
    }
    if (kept != text.size()) {
      note(CatalogueDamage::kNotLatin1, "it holds NUL bytes (UTF-16 or binary data)");
      text.resize(kept);
    }
    return text;
  }

  void read(std::string_view text, std::string_view tempFolder) {
    text_ = text;
    tempFolder_ = tempFolder;
    std::size_t i = 0;
    while (i < text.size()) {
      if (text[i] != '<') {
        // Text inside a field is passed over without a check here, since its closing tag later
        // cuts the whole value out of text_.
        if (level_ != kInField && !isBlank(text[i])) {
          note(CatalogueDamage::kBadStructure, "text outside the entries at byte " + std::to_string(i));
          level_ = level_ == kStart ? kJunk : level_;
          // The rest of this stray text says nothing more; go on at the next markup.
          i = std::min(text.find('<', i), text.size());
          continue;
        }
        ++i;
        continue;
      }
      std::optional<std::size_t> next = readMarkup(i);
      if (!next) {
        break;
      }
      i = *next;
    }
    // Also reached after markup that was cut off, so an entry whose name and link were complete is
    // saved even then. A text of blanks alone is still at kStart here, gets no note and so counts
    // as clean.
    if (level_ == kInRecord || level_ == kInField) {
      // records_ counts the entries already appended, so the one still open has the next number.
      note(CatalogueDamage::kCutShort, "it ends inside entry " + std::to_string(records_ + 1));
      keepPartialRecord();
    } else if (level_ == kInList) {
      note(CatalogueDamage::kCutShort, "it ends before </dblist>");
    } else if (level_ == kJunk) {
      note(CatalogueDamage::kBadStructure, "it holds no <dblist>");
    }
  }

 private:
  // Where the walk stands, which decides whether the next markup is in place. kStart is the only
  // level that accepts a declaration without a note; kJunk means stray text came before any list.
  enum Level { kStart, kJunk, kInList, kInRecord, kInField, kAfterList };

  // Handles the markup at text_[i] == '<'; the position after it, or none when the
  // text ends inside it.
  std::optional<std::size_t> readMarkup(std::size_t i) {
    // CDATA sections and comments must be tested before the general "<!" case, which ends at the
    // first '>': "<![CDATA[a>b]]>" would otherwise end after "a>". Skipping the section whole also
    // keeps tags inside a value from being acted on.
    if (startsWithIgnoreCase(text_, i, kCdataOpening)) {
      std::size_t end = text_.find(kCdataClosing, i + kCdataOpening.size());
      if (level_ != kInField) {
        note(CatalogueDamage::kBadStructure, "a CDATA section outside the fields");
      }
      if (end == std::string_view::npos) {
        note(CatalogueDamage::kCutShort, "a CDATA section is not closed");
        return std::nullopt;
      }
      return end + kCdataClosing.size();
    }
    // A comment is passed over at every level. Inside a field it still remains part of the raw
    // value, so a name like "a<!-- x -->" is later reported as malformed by decodeCdataValue.
    if (text_.compare(i, 4, "<!--") == 0) {
      std::size_t end = text_.find("-->", i + 4);
      if (end == std::string_view::npos) {
        note(CatalogueDamage::kCutShort, "a comment is not closed");
        return std::nullopt;
      }
      return end + 3;
    }
    if (i + 1 < text_.size() && (text_[i + 1] == '!' || text_[i + 1] == '?')) {
      std::size_t end = text_.find('>', i);
      if (end == std::string_view::npos) {
        note(CatalogueDamage::kCutShort, "a declaration is not closed");
        return std::nullopt;
      }
      if (level_ != kStart) {
        note(CatalogueDamage::kBadStructure, "a declaration inside the list");
      }
      return end + 1;
    }
    // A tag, read as the finder's tag scanner reads it.
    std::string name;
    const std::size_t j = readTagName(text_, i, name);
    if (j >= text_.size()) {
      note(CatalogueDamage::kCutShort, "a tag is not closed");
      return std::nullopt;
    }
    // j is the position of the tag's last character. The tag's start ends the value before it, and
    // j + 1 begins the value after it.
    handleTag(name, i, j + 1);
    return j + 1;
  }

  // Applies one tag to the current level. Misplaced tags are noted, and the walk continues at the
  // level the tag implies, so one broken entry does not cost the entries after it.
  void handleTag(const std::string& name, std::size_t tagStart, std::size_t afterTag) {
    const bool closing = !name.empty() && name[0] == '/';
    const std::string_view bare = closing ? std::string_view(name).substr(1) : std::string_view(name);
    if (bare == "dblist") {
      if (!closing) {
        if (level_ != kStart) {
          note(CatalogueDamage::kBadStructure, "a misplaced <dblist>");
        }
        if (level_ == kInRecord || level_ == kInField) {
          // The open entry has to be saved before the level changes, as nothing would append it
          // afterwards.
          keepPartialRecord();
        }
        level_ = kInList;
      } else {
        if (level_ == kInRecord || level_ == kInField) {
          note(CatalogueDamage::kBadStructure, "entry " + std::to_string(records_ + 1) + " is not closed");
          keepPartialRecord();
        } else if (level_ != kInList) {
          note(CatalogueDamage::kBadStructure, "</dblist> without <dblist>");
        }
        level_ = kAfterList;
      }
      return;
    }
    if (bare == "db") {
      if (!closing) {
        if (level_ == kInRecord || level_ == kInField) {
          note(CatalogueDamage::kBadStructure, "entry " + std::to_string(records_ + 1) + " is not closed");
          keepPartialRecord();
        } else if (level_ != kInList) {
          note(CatalogueDamage::kBadStructure, "an entry outside <dblist>");
        }
        // Clears fields left from before, so that an entry without a link cannot take the link of
        // an earlier one.
        startRecord();
        level_ = kInRecord;
      } else {
        if (level_ == kInField) {
          note(CatalogueDamage::kBadStructure,
               "<" + std::string(kFieldTags[static_cast<std::size_t>(field_)]) + "> is not closed");
        }
        if (level_ == kInRecord || level_ == kInField) {
          // A closed entry is appended whatever it holds, unlike one handled by keepPartialRecord.
          // Text of a field still open is lost, since raw_ is filled only by a closing tag:
          // "<db><name>A</name><link>B</db>" gives name "A" and an empty link.
          appendRecord();
        } else {
          note(CatalogueDamage::kBadStructure, "</db> without <db>");
        }
        level_ = kInList;
      }
      return;
    }
    // The slash at the end stays in the name, so without this test the element would be reported
    // as an unknown tag.
    if (name == "content/" && level_ == kInRecord) {
      return;  // an empty content element: the catalogue keeps no content
    }
    const int field = fieldIndex(bare);
    if (field < 0 || (level_ != kInRecord && level_ != kInField)) {
      note(CatalogueDamage::kBadStructure,
           field < 0 ? "unknown tag <" + name + ">" : "<" + name + "> outside an entry");
      return;
    }
    if (!closing) {
      if (level_ == kInField) {
        note(CatalogueDamage::kBadStructure, "<" + name + "> inside another field");
      }
      // A second opening tag moves the start of the value, which drops the first field's text:
      // "<name>A<link>B</link>" sets the link to "B" and leaves the name unset.
      field_ = field;
      valueStart_ = afterTag;
      level_ = kInField;
      return;
    }
    if (level_ != kInField) {
      note(CatalogueDamage::kBadStructure, "<" + name + "> without its opening tag");
      return;
    }
    if (field != field_) {
      // The scanner's rule: a closing field tag takes the text of the latest opening.
      note(CatalogueDamage::kBadStructure, "a field closed by <" + name + ">");
    }
    // The closing tag chooses the slot, so "<name>A</link>" stores "A" as the link. When a field
    // occurs twice, the later value replaces the earlier one.
    const std::size_t slot = static_cast<std::size_t>(field);
    if (seen_[slot]) {
      note(CatalogueDamage::kBadStructure, "<" + std::string(bare) + "> twice in one entry");
    }
    seen_[slot] = true;
    // Only a view is kept, still with its CDATA wrapper; value() decodes it when the entry is
    // appended.
    raw_[slot] = text_.substr(valueStart_, tagStart - valueStart_);
    level_ = kInRecord;
  }

  void startRecord() {
    seen_.fill(false);
    raw_.fill({});
  }

  // An entry whose closing tag is missing is still worth keeping when its name and
  // link were read whole: they are what finds its index.
  void keepPartialRecord() {
    if (seen_[kName] && seen_[kLink]) {
      appendRecord();
    }
    startRecord();
  }

  void appendRecord() {
    // Counted before the values are decoded, because value() names the current entry by records_
    // in its message.
    ++records_;
    DbRecord record;
    record.date = value(kDate);
    record.name = value(kName);
    record.link = value(kLink);
    // Must come after the link is set, as an empty htmlresult is derived from it. The content
    // field is not decoded, so a malformed content value goes unreported.
    record.htmlresult = htmlResultOrDerived(value(kHtmlResult), record.link, tempFolder_);
    reading_.entries.push_back(std::move(record));
    startRecord();
  }

  std::string value(Field field) {
    std::string decoded;
    // A malformed value is noted but still used: decodeCdataValue leaves its best reading in
    // `decoded`.
    if (!decodeCdataValue(raw_[field], decoded)) {
      note(CatalogueDamage::kBadValue, "the " + std::string(kFieldTags[field]) + " of entry " +
                                           std::to_string(records_) + " is malformed");
    }
    return decoded;
  }

 private:
  CatalogueReading& reading_;
  std::string_view text_;
  std::string_view tempFolder_;
  Level level_ = kStart;
  int field_ = -1;
  std::size_t valueStart_ = 0;
  std::size_t records_ = 0;
  std::array<bool, kFieldCount> seen_{};
  std::array<std::string_view, kFieldCount> raw_{};
};

}  // namespace

std::string describeCatalogueDamage(CatalogueDamage damage) {
  // Without a default label, compilers can warn when a new kind has no text here. The return after
  // the switch serves values outside the enum.
  switch (damage) {
    case CatalogueDamage::kNone: return "";
    case CatalogueDamage::kUnreadable: return "it cannot be read";
    case CatalogueDamage::kNotLatin1: return "it is not ISO-8859-1 text";
    case CatalogueDamage::kCutShort: return "it is cut short";
    case CatalogueDamage::kBadStructure: return "its structure is damaged";
    case CatalogueDamage::kBadValue: return "a value is damaged";
  }
  return "";
}

CatalogueReading parseCatalogueText(std::string_view text, std::string_view tempFolder) {
  CatalogueReading reading;
  reading.exists = true;
  Reader reader(reading);
  // Runs before read so that an encoding problem is noted first and hides the structure problems
  // it may cause. The reader keeps views into latin1, which therefore has to live until read
  // returns.
  std::string latin1 = reader.toLatin1(text);
  reader.read(latin1, tempFolder);
  return reading;
}

CatalogueReading readCatalogueFile(const std::string& path, const std::string& tempFolder) {
  if (!platform::pathExists(path)) {
    // A default reading has `exists` false and no damage, so a first edit can create the catalogue
    // without keeping a copy.
    return {};
  }
  // Prepared once for the failures below, which add only their detail. It carries no entries, and
  // editCatalogue refuses to write on this kind of damage.
  CatalogueReading unreadable;
  unreadable.exists = true;
  unreadable.damage = CatalogueDamage::kUnreadable;
  // Some platforms let a folder be opened as a file stream, so it is ruled out before opening.
  if (platform::isDirectory(path)) {
    unreadable.detail = "it is a folder";
    return unreadable;
  }
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    unreadable.detail = "it cannot be opened";
    return unreadable;
  }
  std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  if (file.bad()) {
    unreadable.detail = "reading it failed";
    return unreadable;
  }
  return parseCatalogueText(text, tempFolder);
}

}  // namespace tessaly
