// The finder window's texts: German source texts, looked up through Qt's translation
// files under the context "Kinfold" (the English file is installed for other locales).
#pragma once

#include <QCoreApplication>
#include <QString>

namespace tessaly {

// The translation context of every Kinfold text.
inline constexpr const char* kTextContext = "Kinfold";

// `source` (one of the texts below, or a literal marked for "Kinfold") in the language
// of the installed translator; the German source when there is none.
inline QString windowText(const char* source) {
  return QCoreApplication::translate(kTextContext, source);
}

// The two texts that tell where the desktop offers Tessaly's actions. The build picks
// the desktop: the Windows Explorer's context menu, or the Linux file managers' actions
// with this window's own choose buttons.
extern const char* const kDbBuiltText;   // after a build: how to find similar documents
extern const char* const kNoDbText;      // no DB to search: how to make one

// The two choose buttons of a window started without a folder or document, and the
// prompt beside them.
extern const char* const kChooseFolderText;
extern const char* const kChooseDocumentText;
extern const char* const kChoosePromptText;
// The row of the result list when a search finds nothing.
extern const char* const kNoHitsText;

}  // namespace tessaly
