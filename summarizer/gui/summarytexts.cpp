// SPDX-License-Identifier: GPL-3.0-or-later
// The two text tables of the summary window. German is the system's own language; every
// other locale gets English, the language most users can read.
#include "summarizer/gui/summarytexts.h"

#include <string>
#include <vector>

#include "textextract/textextract.h"

namespace tessaly {
namespace {

// The types the summarizer reads, from text extraction's own table, as a sentence ends
// them: ".htm, .html, ... and .mbox" (German: ".htm-, .html-, ... und .mbox-").
QString readTypes(bool german) {
  const std::vector<std::string> extensions = recognisedExtensions(ExtensionTable::Summarizer);
  QString list;
  for (std::size_t i = 0; i < extensions.size(); ++i) {
    if (i > 0) {
      // The word stands before the last entry in place of a comma: three entries read "a, b and
      // c". A single entry gets neither, because i is 0.
      list += i + 1 == extensions.size() ? (german ? " und " : " and ") : ", ";
    }
    list += QString::fromStdString(extensions[i]);
    // The hyphen ties each entry to the word "Dateien" that the caller adds after the list:
    // ".htm-, .html- und .mbox-Dateien".
    if (german) list += "-";
  }
  return list;
}

SummaryTexts germanTexts() {
  SummaryTexts t;
  t.windowTitle = QString::fromUtf8("Zusammenfassung \u2013 %1");
  // In Qt labels the & makes the next letter the keyboard shortcut. The German table uses L, R, F,
  // K and S, so a new label needs another letter.
  t.lengthLabel = QString::fromUtf8("&L\u00E4nge:");
  t.sentencesUnit = QString::fromUtf8("S\u00E4tze");
  t.percentUnit = QString::fromUtf8("Prozent");
  t.orderLabel = QString::fromUtf8("&Reihenfolge:");
  t.bestFirst = QString::fromUtf8("beste zuerst");
  t.documentOrder = QString::fromUtf8("wie im Dokument");
  t.languageGerman = QString::fromUtf8("Deutsch");
  t.languageEnglish = QString::fromUtf8("Englisch");
  // The markers are numbered, so a translation may move them. With Deutsch, 3 and 40 the line
  // reads "Sprache: Deutsch · 3 von 40 Sätzen".
  t.details = QString::fromUtf8("Sprache: %1 \u00B7 %2 von %3 S\u00E4tzen");
  t.openDocument = QString::fromUtf8("Dokument \u00F6&ffnen");
  t.copy = QString::fromUtf8("&Kopieren");
  t.close = QString::fromUtf8("&Schlie\u00DFen");
  t.working = QString::fromUtf8("Die Zusammenfassung wird erstellt \u2026");
  t.notFound = QString::fromUtf8(
      "Das Dokument %1 wurde nicht gefunden oder kann nicht gelesen werden.");
  // The list of types is put in now, while %1 stays open for the type of the document at hand. No
  // space precedes "Dateien" because the list ends in a hyphen.
  t.notRead = QString::fromUtf8("Dokumente vom Typ %1 liest Tessaly nicht. Es liest ") +
              readTypes(true) + QString::fromUtf8("Dateien.");
  // This variant has no %1, since there is no extension to name.
  t.notReadNoExtension = QString::fromUtf8(
                             "Dieses Dokument liest Tessaly nicht: Sein Name hat keine "
                             "Endung, die seinen Typ angibt. Tessaly liest ") +
                         readTypes(true) + QString::fromUtf8("Dateien.");
  t.noSummary = QString::fromUtf8(
      "Dieses Dokument ergibt keine Zusammenfassung: Es enth\u00E4lt keinen Text, der sich "
      "in S\u00E4tze zerlegen l\u00E4sst.");
  t.nothingChosen = QString::fromUtf8(
      "Bei dieser L\u00E4nge bleibt kein Satz \u00FCbrig. W\u00E4hlen Sie eine gr\u00F6\u00DFere L\u00E4nge.");
  t.openFailed = QString::fromUtf8(
      "Das Dokument %1 konnte nicht ge\u00F6ffnet werden: Es ist kein Programm daf\u00FCr "
      "eingerichtet.");
  // No line end here: main adds it when it prints the usage. The help text below is printed as it
  // stands and so carries its own.
  t.usage = QString::fromUtf8("Aufruf: tessaly-summary DATEI");
  t.help = QString::fromUtf8(
      "Aufruf: tessaly-summary DATEI\n"
      "        tessaly-summary --help | --version\n"
      "\n"
      "Zeigt die Zusammenfassung von DATEI in einem Fenster: Titel, Sprache und die\n"
      "S\u00E4tze, die das Dokument am besten wiedergeben.\n"
      "\n"
      "  --help     diese Hilfe zeigen\n"
      "  --version  die Version zeigen\n");
  // Printed by main's message handler, which puts the program name before it and a line end after
  // it. Terminal texts may be converted to ISO-8859-1, so characters beyond that set, such as the
  // dash in windowTitle, would be lost here.
  t.noDisplay = QString::fromUtf8(
      "Das Fenster kann nicht ge\u00F6ffnet werden: Keine Anzeige erreichbar (DISPLAY "
      "oder WAYLAND_DISPLAY muss eine laufende grafische Sitzung nennen).");
  return t;
}

// Sets the same fields as germanTexts, with the same numbered markers in each text, so that the
// code filling them need not know the language.
SummaryTexts englishTexts() {
  SummaryTexts t;
  t.windowTitle = QString::fromUtf8("Summary \u2013 %1");
  t.lengthLabel = QString::fromUtf8("&Length:");
  t.sentencesUnit = QString::fromUtf8("sentences");
  t.percentUnit = QString::fromUtf8("percent");
  t.orderLabel = QString::fromUtf8("&Order:");
  t.bestFirst = QString::fromUtf8("best first");
  t.documentOrder = QString::fromUtf8("as in the document");
  t.languageGerman = QString::fromUtf8("German");
  t.languageEnglish = QString::fromUtf8("English");
  t.details = QString::fromUtf8("Language: %1 \u00B7 %2 of %3 sentences");
  t.openDocument = QString::fromUtf8("&Open document");
  t.copy = QString::fromUtf8("&Copy");
  t.close = QString::fromUtf8("C&lose");
  t.working = QString::fromUtf8("Summarizing the document \u2026");
  t.notFound = QString::fromUtf8("The document %1 was not found or cannot be read.");
  // The English list ends without a hyphen, so the text after it starts with a space: ".htm, .html
  // and .mbox files."
  t.notRead = QString::fromUtf8("Tessaly does not read documents of the type %1. It reads ") +
              readTypes(false) + QString::fromUtf8(" files.");
  t.notReadNoExtension = QString::fromUtf8(
                             "Tessaly does not read this document: its name has no "
                             "extension that tells its type. Tessaly reads ") +
                         readTypes(false) + QString::fromUtf8(" files.");
  t.noSummary = QString::fromUtf8(
      "This document gives no summary: it holds no text that can be cut into sentences.");
  t.nothingChosen =
      QString::fromUtf8("At this length no sentence is left. Choose a greater length.");
  t.openFailed = QString::fromUtf8(
      "The document %1 could not be opened: no program is set up for it.");
  t.usage = QString::fromUtf8("Usage: tessaly-summary FILE");
  t.help = QString::fromUtf8(
      "Usage: tessaly-summary FILE\n"
      "       tessaly-summary --help | --version\n"
      "\n"
      "Shows the summary of FILE in a window: its title, its language and the\n"
      "sentences that represent it best.\n"
      "\n"
      "  --help     show this text\n"
      "  --version  show the version\n");
  t.noDisplay = QString::fromUtf8(
      "The window cannot be opened: no display is reachable (DISPLAY or WAYLAND_DISPLAY "
      "must name a running graphical session).");
  return t;
}

}  // namespace

// Only the language counts, not the country: de_AT and de_CH get German too. The reference stays
// valid until the program ends, so callers may keep it, but it does not follow a later change of
// locale.
const SummaryTexts& summaryTextsFor(const QLocale& locale) {
  // Both tables are built once, on the first call, whichever one is asked for.
  static const SummaryTexts german = germanTexts();
  static const SummaryTexts english = englishTexts();
  return locale.language() == QLocale::German ? german : english;
}

}  // namespace tessaly
