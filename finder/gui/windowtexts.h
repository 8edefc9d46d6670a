// SPDX-License-Identifier: GPL-3.0-or-later
// The finder window's texts in Qt: the German source texts of finder/kinfoldtexts.h,
// looked up through Qt's translation files under the context "Kinfold" (the English
// file is installed for other locales).
#pragma once

#include <QCoreApplication>
#include <QString>

#include "finder/kinfoldtexts.h"

namespace tessaly {

// The translation context of every Kinfold text.
inline constexpr const char* kTextContext = "Kinfold";

// `source` (one of the texts of finder/kinfoldtexts.h, or a literal marked for
// "Kinfold") in the language of the installed translator; the German source when there
// is none.
inline QString windowText(const char* source) {
  return QCoreApplication::translate(kTextContext, source);
}

// The message `text` in the installed language, its %1..%n filled with its values.
QString windowText(const WindowText& text);

}  // namespace tessaly
