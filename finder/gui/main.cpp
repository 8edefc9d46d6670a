// Kinfold, the finder program: sets up the web engine, reads the command line, shows the
// main window and runs until it is closed or finds no DB to show.
#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "finder/commandline.h"
#include "finder/installroot.h"
#include "finder/gui/maindlg.h"
#include "finder/gui/webengineenv.h"
#include "finder/gui/workerthreads.h"

int main(int argc, char** argv) {
  tessaly::prepareWebEngine();
  QApplication app(argc, argv);
  // The shell has already split and unquoted the arguments; Qt has taken its own.
  std::vector<std::string> arguments;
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
  tessaly::MainDlg dialog;
  dialog.initFromCommandLine(commandLine);
  dialog.show();
  int code = app.exec();
  if (tessaly::runningWorkers() > 0) {
    // A build or search still runs: it ends with the process, as closing the window
    // promises. Tearing down the engine and the window under it would not be safe; the
    // catalogue is only ever replaced whole, so it is left intact.
    std::fflush(nullptr);
    std::_Exit(code);
  }
  return code;
}
