// SPDX-License-Identifier: GPL-3.0-or-later
// The summary window's texts in German and English, chosen by the user's locale.
#pragma once

#include <QLocale>
#include <QString>

namespace tessaly {

// Every text the summary window shows. Texts with %1 take one argument (QString::arg).
struct SummaryTexts {
  QString windowTitle;      // %1: the document's file name
  QString lengthLabel;
  QString sentencesUnit;
  QString percentUnit;
  QString orderLabel;
  QString bestFirst;
  QString documentOrder;
  QString languageGerman;   // the document's language, as named in the details line
  QString languageEnglish;
  QString details;          // %1: language, %2: sentences shown, %3: sentences in all
  QString openDocument;
  QString copy;
  QString close;
  QString working;
  QString notFound;         // %1: the document's path
  QString notRead;          // %1: the document's extension, as ".xyz"; names the types read
  QString notReadNoExtension;  // names the types read
  QString noSummary;
  QString nothingChosen;
  QString openFailed;       // %1: the document's path
  QString usage;
  QString help;             // the text of --help, ending in a line break
  QString noDisplay;        // why no window could be opened
};

// German for a German locale, English for every other.
const SummaryTexts& summaryTextsFor(const QLocale& locale);

}  // namespace tessaly
