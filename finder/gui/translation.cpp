// SPDX-License-Identifier: GPL-3.0-or-later
// Chooses and installs the translator of Kinfold's texts by the locale.
#include "finder/gui/translation.h"

#include <QCoreApplication>
#include <QTranslator>

namespace tessaly {

QTranslator* installWindowTranslator(const QLocale& locale) {
  if (locale.language() == QLocale::German) {
    return nullptr;
  }
  auto* translator = new QTranslator(QCoreApplication::instance());
  // Compiled from kinfold_en.ts into the program's resources by the build.
  if (!translator->load(":/i18n/kinfold_en.qm") ||
      !QCoreApplication::installTranslator(translator)) {
    delete translator;
    return nullptr;
  }
  return translator;
}

}  // namespace tessaly
