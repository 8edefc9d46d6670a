// SPDX-License-Identifier: GPL-3.0-or-later
// Kinfold's start options and the texts of --help and --version.
#include "finder/gui/startoptions.h"

#include "finder/gui/windowtexts.h"

namespace tessaly {

StartAction parseStartAction(const std::vector<std::string>& arguments) {
  for (const std::string& argument : arguments) {
    if (argument == "--help") return StartAction::kHelp;
    if (argument == "--version") return StartAction::kVersion;
    if (argument == "--pick-folder") return StartAction::kPickFolder;
    if (argument == "--pick-document") return StartAction::kPickDocument;
  }
  return StartAction::kRun;
}

QString usageText() {
  return windowText(QT_TRANSLATE_NOOP(
      "Kinfold",
      "Aufruf: Kinfold [-x<Pfad>] [-t<Installationsordner>]\n"
      "        Kinfold --pick-folder | --pick-document\n"
      "        Kinfold --help | --version\n"
      "\n"
      "Tessaly Kinfold zeigt die DBs und die zu einem Dokument ähnlichen Dokumente.\n"
      "\n"
      "  -x<Pfad>          ein Ordner: seine DB erstellen; ein Dokument: ähnliche\n"
      "                    Dokumente finden\n"
      "  -t<Ordner>        der Installationsordner (sonst der, den die anderen\n"
      "                    Tessaly-Programme finden)\n"
      "  --pick-folder     zuerst einen Ordner wählen, dann wie -x<Ordner>\n"
      "  --pick-document   zuerst ein Dokument wählen, dann wie -x<Dokument>\n"
      "  --help            diese Hilfe zeigen\n"
      "  --version         die Version zeigen\n"
      "\n"
      "Ohne -x lässt sich im Fenster ein Ordner oder ein Dokument wählen oder auf das\n"
      "Fenster ziehen.\n"));
}

QString versionText() {
  return QString("Kinfold (Tessaly) %1\n").arg(TESSALY_VERSION);
}

}  // namespace tessaly
