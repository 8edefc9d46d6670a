// SPDX-License-Identifier: GPL-3.0-or-later
// What an RTF control word means to a text reader: a destination that holds no text, a
// paragraph end, a character, or one of the few words that change how text is read.
#pragma once

#include <string_view>

namespace tessaly {

enum class RtfControl {
  Other,               // formatting and everything else: no effect on the text
  SkippedDestination,  // a group of data, tables or hidden text (\fonttbl is FontTable)
  FontTable,
  FieldInstruction,    // \fldinst: the field's code, not shown
  FieldResult,         // \fldrslt: the field's shown text
  Field,               // \field: a field starts
  DeferredStory,       // \footnote, \annotation, headers and footers: read after the body
  ParagraphEnd,        // \par, \sect, \page, \cell, \row and their nested forms
  Character,           // a word that stands for one character (see rtfControlCharacter)
  Unicode,             // \uN
  UnicodeSkipCount,    // \ucN
  Hidden,              // \v, \v0
  Plain,               // \plain: character formatting back to its defaults
  Font,                // \fN
  FontCharset,         // \fcharsetN
  FontCodePage,        // \cpgN
  DefaultFont,         // \deffN
  DocumentCodePage,    // \ansi, \mac, \pc, \pca, \ansicpgN
};

// The meaning of the control word name.
RtfControl classifyRtfControl(std::string_view name);

// The code point of a Character word (\tab, \line, \emdash, \lquote ...).
char32_t rtfControlCharacter(std::string_view name);

}  // namespace tessaly
