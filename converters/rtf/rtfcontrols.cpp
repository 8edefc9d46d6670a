// SPDX-License-Identifier: GPL-3.0-or-later
// The control words the RTF reader acts on, by name; every word not listed only formats.
#include "converters/rtf/rtfcontrols.h"

#include <algorithm>
#include <array>
#include <utility>

namespace tessaly {
namespace {

struct NamedControl {
  std::string_view name;
  RtfControl control;
};

// Sorted by name for the binary search. Skipped: tables of fonts, colours, styles, lists
// and revisions, document properties, pictures and embedded objects' data, theme and XML
// parts, shape properties, bookmarks, the text of list numbers (generated, and written
// again as \pntext or \listtext), index and contents entries (hidden field text).
constexpr std::array kControls = std::to_array<NamedControl>({
    {"annotation", RtfControl::DeferredStory},
    {"ansi", RtfControl::DocumentCodePage},
    {"ansicpg", RtfControl::DocumentCodePage},
    {"atnauthor", RtfControl::SkippedDestination},
    {"atndate", RtfControl::SkippedDestination},
    {"atnid", RtfControl::SkippedDestination},
    {"atnref", RtfControl::SkippedDestination},
    {"bkmkend", RtfControl::SkippedDestination},
    {"bkmkstart", RtfControl::SkippedDestination},
    {"blipuid", RtfControl::SkippedDestination},
    {"bullet", RtfControl::Character},
    {"cell", RtfControl::ParagraphEnd},
    {"colortbl", RtfControl::SkippedDestination},
    {"cpg", RtfControl::FontCodePage},
    {"datafield", RtfControl::SkippedDestination},
    {"datastore", RtfControl::SkippedDestination},
    {"deff", RtfControl::DefaultFont},
    {"docvar", RtfControl::SkippedDestination},
    {"emdash", RtfControl::Character},
    {"emspace", RtfControl::Character},
    {"endash", RtfControl::Character},
    {"enspace", RtfControl::Character},
    {"f", RtfControl::Font},
    {"fcharset", RtfControl::FontCharset},
    {"field", RtfControl::Field},
    {"filetbl", RtfControl::SkippedDestination},
    {"fldinst", RtfControl::FieldInstruction},
    {"fldrslt", RtfControl::FieldResult},
    {"fonttbl", RtfControl::FontTable},
    {"footer", RtfControl::DeferredStory},
    {"footerf", RtfControl::DeferredStory},
    {"footerl", RtfControl::DeferredStory},
    {"footerr", RtfControl::DeferredStory},
    {"footnote", RtfControl::DeferredStory},
    {"generator", RtfControl::SkippedDestination},
    {"header", RtfControl::DeferredStory},
    {"headerf", RtfControl::DeferredStory},
    {"headerl", RtfControl::DeferredStory},
    {"headerr", RtfControl::DeferredStory},
    {"info", RtfControl::SkippedDestination},
    {"latentstyles", RtfControl::SkippedDestination},
    {"ldblquote", RtfControl::Character},
    {"line", RtfControl::Character},
    {"listoverridetable", RtfControl::SkippedDestination},
    {"listtable", RtfControl::SkippedDestination},
    {"listtext", RtfControl::SkippedDestination},
    {"lquote", RtfControl::Character},
    {"mac", RtfControl::DocumentCodePage},
    {"nestcell", RtfControl::ParagraphEnd},
    {"nestrow", RtfControl::ParagraphEnd},
    {"objclass", RtfControl::SkippedDestination},
    {"objdata", RtfControl::SkippedDestination},
    {"objname", RtfControl::SkippedDestination},
    {"page", RtfControl::ParagraphEnd},
    {"par", RtfControl::ParagraphEnd},
    {"pc", RtfControl::DocumentCodePage},
    {"pca", RtfControl::DocumentCodePage},
    {"pgdsctbl", RtfControl::SkippedDestination},
    {"pict", RtfControl::SkippedDestination},
    {"plain", RtfControl::Plain},
    {"pntext", RtfControl::SkippedDestination},
    {"pntxta", RtfControl::SkippedDestination},
    {"pntxtb", RtfControl::SkippedDestination},
    {"qmspace", RtfControl::Character},
    {"rdblquote", RtfControl::Character},
    {"revtbl", RtfControl::SkippedDestination},
    {"row", RtfControl::ParagraphEnd},
    {"rquote", RtfControl::Character},
    {"rsidtbl", RtfControl::SkippedDestination},
    {"sect", RtfControl::ParagraphEnd},
    {"sn", RtfControl::SkippedDestination},
    {"sp", RtfControl::SkippedDestination},
    {"stylesheet", RtfControl::SkippedDestination},
    {"sv", RtfControl::SkippedDestination},
    {"tab", RtfControl::Character},
    {"tc", RtfControl::SkippedDestination},
    {"template", RtfControl::SkippedDestination},
    {"themedata", RtfControl::SkippedDestination},
    {"u", RtfControl::Unicode},
    {"uc", RtfControl::UnicodeSkipCount},
    {"v", RtfControl::Hidden},
    {"xe", RtfControl::SkippedDestination},
    {"xmlnstbl", RtfControl::SkippedDestination},
});

constexpr bool sortedByName() {
  for (std::size_t i = 1; i < kControls.size(); ++i)
    if (!(kControls[i - 1].name < kControls[i].name)) return false;
  return true;
}
static_assert(sortedByName(), "kControls must stay sorted for the binary search");

}  // namespace

RtfControl classifyRtfControl(std::string_view name) {
  auto it = std::lower_bound(kControls.begin(), kControls.end(), name,
                             [](const NamedControl& c, std::string_view n) { return c.name < n; });
  return it != kControls.end() && it->name == name ? it->control : RtfControl::Other;
}

char32_t rtfControlCharacter(std::string_view name) {
  static constexpr std::pair<std::string_view, char32_t> kCharacters[] = {
      {"bullet", 0x2022}, {"emdash", 0x2014},  {"emspace", ' '},    {"endash", 0x2013},
      {"enspace", ' '},   {"ldblquote", 0x201C}, {"line", ' '},     {"lquote", 0x2018},
      {"qmspace", ' '},   {"rdblquote", 0x201D}, {"rquote", 0x2019}, {"tab", ' '},
  };
  for (const auto& [word, cp] : kCharacters)
    if (word == name) return cp;
  return ' ';
}

}  // namespace tessaly
