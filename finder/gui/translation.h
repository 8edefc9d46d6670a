// SPDX-License-Identifier: GPL-3.0-or-later
// The language of Kinfold's texts: German (the source texts) under a German locale,
// English through the shipped translation file under any other.
#pragma once

#include <QLocale>

class QTranslator;

namespace tessaly {

// Installs the English translation into the application when `locale` is not German
// and gives the translator (owned by the application object); nullptr when the German
// source texts stay (a German locale, or the file could not be loaded).
// REQUIRES: a QCoreApplication exists.
QTranslator* installWindowTranslator(const QLocale& locale);

}  // namespace tessaly
