// The finder window's texts that are the same on every desktop.
#include "finder/gui/windowtexts.h"

namespace tessaly {

const char* const kChooseFolderText = QT_TRANSLATE_NOOP("Kinfold", "&Ordner indizieren…");
const char* const kChooseDocumentText = QT_TRANSLATE_NOOP("Kinfold", "Ähnliche Dokumente &finden…");
const char* const kChoosePromptText = QT_TRANSLATE_NOOP(
    "Kinfold",
    "Wählen Sie einen Ordner, um seine DB zu erstellen, oder ein Dokument, um in einer DB "
    "ähnliche Dokumente zu finden.\n\nSie können den Ordner oder das Dokument auch auf dieses "
    "Fenster ziehen.");
const char* const kNoHitsText =
    QT_TRANSLATE_NOOP("Kinfold", "Keine ähnlichen Dokumente gefunden.");

}  // namespace tessaly
