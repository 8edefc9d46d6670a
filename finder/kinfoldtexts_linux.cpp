// SPDX-License-Identifier: GPL-3.0-or-later
// The finder window's texts on Linux desktops: the file managers' actions "Tessaly
// KinIndex", "Tessaly Kinfold" and "Tessaly Summarize", and this window's own buttons.
#include "finder/kinfoldtexts.h"
#include "finder/textmark.h"

namespace tessaly {

const char* const kNoDbText = QT_TRANSLATE_NOOP(
    "Kinfold",
    "Keine Datenbank angelegt!\n\nBitte legen Sie zuerst mit \"Tessaly KinIndex\" eine "
    "Datenbank an\nTessaly KinIndex wird im Dateimanager über das Kontextmenü (rechte "
    "Maustaste) zu einem Verzeichnis mit den zu erfassenden Dokumenten aufgerufen, oder in "
    "diesem Fenster mit \"Ordner indizieren…\".\n\nDanach können Sie wiederum aus dem "
    "Kontextmenü des Dateimanagers zu einem Dokument den Tessaly Kinfold aufrufen.");

}  // namespace tessaly
