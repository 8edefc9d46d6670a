// SPDX-License-Identifier: GPL-3.0-or-later
// The finder window's texts without a toolkit: the German source texts of the context
// "Kinfold", and a message made of one such text and the values for its %1..%n.
#pragma once

#include <string>
#include <vector>

namespace tessaly {

// The caption of the window's message boxes.
extern const char* const kMessageCaption;

// The text that tells where the desktop offers Tessaly's actions. The build picks the
// desktop: the Windows Explorer's context menu, or the Linux file managers' actions with
// this window's own choose buttons.
extern const char* const kNoDbText;      // no DB to search: how to make one
// After a build: %1 documents in the DB, %2 of them taken over unchanged, %3 skipped.
extern const char* const kDbBuiltText;

// The two choose buttons of a window started without a folder or document, and the
// prompt beside them.
extern const char* const kChooseFolderText;
extern const char* const kChooseDocumentText;
extern const char* const kChoosePromptText;
// The row of the result list when a search finds nothing.
extern const char* const kNoHitsText;

// The labels of the rows an item unfolds: a DB's folder and date, a hit's summary, file
// and folder.
extern const char* const kDbFolderLabel;
extern const char* const kDbDateLabel;
extern const char* const kHitSummaryLabel;
extern const char* const kHitFileLabel;
extern const char* const kHitFolderLabel;

// The name of the document types the document chooser offers (the patterns follow).
extern const char* const kDocumentFilterText;

// The buttons' labels ('&' marks the access key).
extern const char* const kQuitButtonText;          // "&Beenden"
extern const char* const kRemoveDbButtonText;      // "DB &löschen"
extern const char* const kUpdateDbButtonText;      // "DB &aktualisieren", before start-up
extern const char* const kBuildDbButtonText;       // "DB erstellen"

// Messages of the window's own handlers.
extern const char* const kBuildBusyText;         // another program builds the DB
extern const char* const kNoTempFolderText;      // the temp folder cannot be made
extern const char* const kCatalogueDamagedText;  // %1 path, %2 cause, %3 detail, %4 count
extern const char* const kDamagedCatalogueKeptText;  // %1 where the damaged file is kept
extern const char* const kCatalogueNotChangedText;   // %1 why the removal failed
extern const char* const kRemoveWhileBuildingText;   // the DB is being built
extern const char* const kConfirmRemoveText;  // %1 DB name, %2 its folder
// The caption while a closed window waits for its build to stop.
extern const char* const kStoppingBuildCaption;

// Why a document search gave no hits to show, in place of kNoHitsText.
extern const char* const kDocumentMissingText;     // %1 the document
extern const char* const kNotADocumentText;        // %1 a folder, device or unreadable file
extern const char* const kDocumentTypeNotReadText; // %1 the document
extern const char* const kDocumentNotComparedText; // %1 the document, %2 the cause
extern const char* const kDbFolderGoneText;        // %1 DB name, %2 its folder
extern const char* const kDbNotBuiltText;          // %1 DB name, %2 where its index belongs
extern const char* const kResultNotWrittenText;    // %1 the result file
// A DB whose index files are damaged: %1 what the check found.
extern const char* const kDbDamagedText;

// One value put into a message's %n.
struct TextArg {
  enum class Kind {
    kLocal,   // a path or file text in the system's 8-bit encoding
    kUtf8,    // a finished text (a number, a cause from the core) in UTF-8
    kSource,  // another source text of "Kinfold", translated like the message itself
  };
  Kind kind = Kind::kUtf8;
  std::string text;
};

// A text for the user: `source` (UTF-8, one of the texts above or another text marked
// for "Kinfold"; never null) in the user's language, with %1..%n replaced by args[0..n-1].
// A view translates `source` and each kSource value (Qt: windowText) or shows them as
// they stand; it converts kLocal values from the system's encoding.
struct WindowText {
  const char* source = "";
  std::vector<TextArg> args;
};

// `text` (UTF-8) with every %1..%9 replaced by the UTF-8 value args[n-1] in one pass, so
// a value that itself holds "%2" stays as it is. A %n without a value, and every other
// '%', stay as they stand.
std::string fillTextArgs(const std::string& text, const std::vector<std::string>& args);

}  // namespace tessaly
