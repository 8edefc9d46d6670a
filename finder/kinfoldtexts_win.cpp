// SPDX-License-Identifier: GPL-3.0-or-later
// The finder window's texts on Windows: the Explorer's context menu, as the Explorer
// extensions offer it there.
#include "finder/kinfoldtexts.h"
#include "finder/textmark.h"

namespace tessaly {

const char* const kNoDbText = QT_TRANSLATE_NOOP(
    "Kinfold",
    "Keine Datenbank angelegt!\n\nBitte legen Sie zuerst mit \"Tessaly Kin Index\" eine "
    "Datenbank an\nTessaly Kin Index wird aus dem Windows Explorer über das Kontextmenü "
    "(rechte Maustaste) zu einem Verzeichnis mit den zu erfassenden Dokumenten aufgerufen."
    "\n\nDanach können Sie wiederum aus dem Kontextmenü des Windows Explorers zu einem "
    "Dokument den Tessaly Kinfold aufrufen.");

}  // namespace tessaly
