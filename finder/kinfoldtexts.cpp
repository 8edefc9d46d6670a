// SPDX-License-Identifier: GPL-3.0-or-later
// The finder window's texts that are the same on every desktop, and filling a message's
// %1..%n.
#include "finder/kinfoldtexts.h"

#include "finder/textmark.h"

namespace tessaly {

const char* const kMessageCaption = "Tessaly Kinfold";

// The German text is itself the key its translation is looked up by, so rewording it loses the
// translations made for the old wording. The access keys in this file (O, F, B, L, A) all differ;
// a new one should too.
const char* const kChooseFolderText = QT_TRANSLATE_NOOP("Kinfold", "&Ordner indizieren…");
const char* const kChooseDocumentText = QT_TRANSLATE_NOOP("Kinfold", "Ähnliche Dokumente &finden…");
const char* const kChoosePromptText = QT_TRANSLATE_NOOP(
    "Kinfold",
    "Wählen Sie einen Ordner, um seine DB zu erstellen, oder ein Dokument, um in einer DB "
    "ähnliche Dokumente zu finden.\n\nSie können den Ordner oder das Dokument auch auf dieses "
    "Fenster ziehen.");
const char* const kNoHitsText =
    QT_TRANSLATE_NOOP("Kinfold", "Keine ähnlichen Dokumente gefunden.");

// %2 is a part of %1, and %3 is counted apart: the values 12, 9 and 2 tell of 12 documents in the
// DB, 9 of them unchanged, and 2 left out.
const char* const kDbBuiltText = QT_TRANSLATE_NOOP(
    "Kinfold",
    "DB erstellt.\n\n%1 Dokumente aufgenommen, davon %2 unverändert übernommen; "
    "%3 übersprungen.");

// MainDlgLogic looks up these five labels once, in initFromCommandLine, and reuses them for its
// items. The hit labels carry their brackets in the text, so kDbFolderLabel and kHitFolderLabel
// need a translation each.
const char* const kDbFolderLabel = QT_TRANSLATE_NOOP("Kinfold", "Ordner");
const char* const kDbDateLabel = QT_TRANSLATE_NOOP("Kinfold", "Datum");
const char* const kHitSummaryLabel = QT_TRANSLATE_NOOP("Kinfold", "[Zusammenfassung]");
const char* const kHitFileLabel = QT_TRANSLATE_NOOP("Kinfold", "[Datei]");
const char* const kHitFolderLabel = QT_TRANSLATE_NOOP("Kinfold", "[Ordner]");

const char* const kDocumentFilterText = QT_TRANSLATE_NOOP("Kinfold", "Dokumente");

const char* const kQuitButtonText = QT_TRANSLATE_NOOP("Kinfold", "&Beenden");
const char* const kRemoveDbButtonText = QT_TRANSLATE_NOOP("Kinfold", "DB &löschen");
const char* const kUpdateDbButtonText = QT_TRANSLATE_NOOP("Kinfold", "DB &aktualisieren");
const char* const kBuildDbButtonText = QT_TRANSLATE_NOOP("Kinfold", "DB erstellen");

const char* const kBuildBusyText = QT_TRANSLATE_NOOP(
    "Kinfold",
    "Die DB wird gerade von einem anderen Programm erstellt. Bitte versuchen Sie es später "
    "noch einmal.");
const char* const kNoTempFolderText = QT_TRANSLATE_NOOP(
    "Kinfold",
    "Der Ordner für temporäre Dateien kann nicht angelegt werden. Die DB wurde nicht "
    "erstellt.");
// %2 is itself a marked text from damageCause, translated apart and set into this sentence; its
// "sie" or "ihr" refers to the DB-Liste.
const char* const kCatalogueDamagedText = QT_TRANSLATE_NOOP(
    "Kinfold",
    "Die DB-Liste %1 ist beschädigt: %2 (%3).\n\n"
    "%4 Einträge konnten gelesen werden. Bei der nächsten "
    "Änderung wird die beschädigte Datei daneben aufbewahrt.");
// onRemoveDb shows this before it looks at the outcome, so the message that the removal failed can
// still follow.
const char* const kDamagedCatalogueKeptText =
    QT_TRANSLATE_NOOP("Kinfold", "Die beschädigte DB-Liste wurde als %1 aufbewahrt.");
const char* const kCatalogueNotChangedText =
    QT_TRANSLATE_NOOP("Kinfold", "Die DB-Liste konnte nicht geändert werden:\n%1");
const char* const kRemoveWhileBuildingText = QT_TRANSLATE_NOOP(
    "Kinfold", "Die DB wird gerade erstellt und kann erst danach gelöscht werden.");

const char* const kConfirmRemoveText = QT_TRANSLATE_NOOP(
    "Kinfold",
    "Die DB %1 (%2) aus der DB-Liste entfernen?\n\n"
    "Die Dokumente und die Indexdateien bleiben erhalten.");
const char* const kStoppingBuildCaption =
    QT_TRANSLATE_NOOP("Kinfold", "Tessaly - Kinfold: Die Erstellung der DB wird abgebrochen…");

const char* const kDocumentMissingText =
    QT_TRANSLATE_NOOP("Kinfold", "Das Dokument %1 existiert nicht.");
const char* const kNotADocumentText =
    QT_TRANSLATE_NOOP("Kinfold", "%1 ist keine Datei, die gelesen werden kann.");
const char* const kDocumentTypeNotReadText = QT_TRANSLATE_NOOP(
    "Kinfold", "Dokumente vom Typ des Dokuments %1 werden nicht gelesen. Gelesen werden: %2");
const char* const kDocumentNotComparedText =
    QT_TRANSLATE_NOOP("Kinfold", "Das Dokument %1 kann nicht verglichen werden: %2.");
// The folder comes first in the sentence though it is the second value: the digit picks the value,
// not its place in the text, so a translation may reorder them.
const char* const kDbFolderGoneText = QT_TRANSLATE_NOOP(
    "Kinfold",
    "Der Ordner %2 der DB %1 existiert nicht mehr. Sie können die DB mit \"DB löschen\" "
    "aus der Liste entfernen.");
const char* const kDbNotBuiltText = QT_TRANSLATE_NOOP(
    "Kinfold", "Die DB %1 ist noch nicht erstellt: In %2 liegt kein Index.");
const char* const kResultNotWrittenText =
    QT_TRANSLATE_NOOP("Kinfold", "Die Ergebnisdatei %1 konnte nicht geschrieben werden.");
const char* const kDbDamagedText = QT_TRANSLATE_NOOP(
    "Kinfold",
    "Die DB kann nicht durchsucht werden:\n\n%1\n\nBitte erstellen Sie die DB neu.");

std::string fillTextArgs(const std::string& text, const std::vector<std::string>& args) {
  std::string filled;
  filled.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A '%' at the very end gets '\0' as its neighbour, which is no digit, so it is copied as it
    // stands.
    const char next = i + 1 < text.size() ? text[i + 1] : '\0';
    // Only one digit counts: %10 is the value of %1 followed by a 0, and %0 stays.
    if (text[i] == '%' && next >= '1' && next <= '9') {
      const auto slot = static_cast<std::size_t>(next - '1');
      // Without a value for the slot, as with %3 and two values, the '%' is copied below and its
      // digit in the next round.
      if (slot < args.size()) {
        filled += args[slot];
        ++i;
        continue;
      }
    }
    // Working byte by byte keeps UTF-8 whole, as no byte of a multi-byte character equals '%' or a
    // digit.
    filled += text[i];
  }
  return filled;
}

}  // namespace tessaly
