// SPDX-License-Identifier: GPL-3.0-or-later
// Kinfold, the finder program: prints its usage or version when asked, else sets up the
// web engine, reads the command line, shows the main window and runs until it is closed
// or finds no DB to show.
#include <QApplication>
#include <QLocale>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "dbservices/commandline.h"
#include "dbservices/installroot.h"
#include "finder/gui/maindlg.h"
#include "finder/gui/startoptions.h"
#include "finder/gui/translation.h"
#include "finder/gui/webengineenv.h"
#include "finder/gui/workerthreads.h"

namespace {

// --help and --version: text on stdout and exit 0, without a window, so they work
// without a display too.
int printAndExit(int argc, char** argv, tessaly::StartAction action) {
  QCoreApplication app(argc, argv);
  tessaly::installWindowTranslator(QLocale());
  const QString text =
      action == tessaly::StartAction::kHelp ? tessaly::usageText() : tessaly::versionText();
  std::fputs(text.toLocal8Bit().constData(), stdout);
  return std::fflush(stdout) == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> arguments;
  for (int i = 1; i < argc; ++i) {
    arguments.emplace_back(argv[i]);
  }
  const tessaly::StartAction action = tessaly::parseStartAction(arguments);
  if (action == tessaly::StartAction::kHelp || action == tessaly::StartAction::kVersion) {
    return printAndExit(argc, argv, action);
  }

  tessaly::prepareWebEngine();
  QApplication app(argc, argv);
  // Lets docks and task bars (Wayland ones too) match the window to kinfold.desktop.
  QApplication::setDesktopFileName("kinfold");
  tessaly::installWindowTranslator(QLocale());
  // The shell has already split and unquoted the arguments; Qt has taken its own.
  arguments.clear();
  for (int i = 1; i < argc; ++i) {
    arguments.emplace_back(argv[i]);
  }
  tessaly::FinderCommandLine commandLine = tessaly::parseFinderArguments(arguments);
  bool rootGiven = false;
  for (const std::string& argument : arguments) {
    rootGiven = rootGiven || argument.rfind("-t", 0) == 0;
  }
  if (!rootGiven) {
    // Started without -t (from a desktop menu, say): the install root the other programs
    // find, rather than folders below the file system root.
    commandLine.installRoot = tessaly::resolveInstallRoot(std::nullopt).value_or("");
  }
  const bool pick = !commandLine.hasDocument && (action == tessaly::StartAction::kPickFolder ||
                                                 action == tessaly::StartAction::kPickDocument);
  tessaly::MainDlg dialog;
  dialog.initFromCommandLine(commandLine);
  dialog.show();
  if (pick) {
    // The chooser opens over the shown window once the event loop runs; cancelling it
    // ends the program as the window's close box would.
    QTimer::singleShot(0, &dialog, [&dialog, action] {
      auto kind = action == tessaly::StartAction::kPickFolder ? tessaly::ChoiceKind::kFolder
                                                               : tessaly::ChoiceKind::kDocument;
      dialog.chooseOrClose(kind);
    });
  }
  int code = app.exec();
  if (tessaly::runningWorkers() > 0) {
    // A search still runs (a build has been stopped before the window went): it ends
    // with the process. Tearing down the engine and the window under it would not be
    // safe; a search writes nothing but its result file.
    std::fflush(nullptr);
    std::_Exit(code);
  }
  return code;
}
