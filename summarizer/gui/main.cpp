// SPDX-License-Identifier: GPL-3.0-or-later
// tessaly-summary: shows the summary window for the document named on the command line
// and runs until the window is closed; --help and --version print without a window.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/process.h"
#include "platform/settings.h"
#include "platform/storage.h"
#include "platform/terminal.h"
#include "summarizer/gui/summarysource.h"
#include "summarizer/gui/summarytexts.h"
#include "summarizer/gui/summarywindow.h"

namespace {

// Text for the terminal in the locale's encoding: UTF-8, else the ISO-8859-1 bytes the
// rest of Tessaly writes (Qt would write UTF-8 whatever the locale).
QByteArray forTerminal(const QString& text) {
  return tessaly::platform::localeUsesUtf8() ? text.toUtf8() : text.toLatin1();
}

// Writes text to stream; 0 when it got there, else 1.
int printText(const QString& text, std::FILE* stream) {
  const QByteArray bytes = forTerminal(text);
  const bool written = std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stream) ==
                       std::size_t(bytes.size());
  return written && std::fflush(stream) == 0 ? 0 : 1;
}

// While QApplication opens the display: Qt ends the process with abort() when no
// platform plugin can start (no display reachable), which looks like a crash. The
// fatal message is replaced by ours and the program ends with 1; other messages pass.
QtMessageHandler qtHandler = nullptr;
void displayFailureHandler(QtMsgType type, const QMessageLogContext& context,
                           const QString& message) {
  if (type != QtFatalMsg) {
    if (qtHandler != nullptr) qtHandler(type, context, message);
    return;
  }
  const QString text = "tessaly-summary: " + tessaly::summaryTextsFor(QLocale()).noDisplay + "\n";
  printText(text, stderr);
  std::_Exit(1);
}

}  // namespace

int main(int argc, char** argv) {
  const tessaly::SummaryTexts& texts = tessaly::summaryTextsFor(QLocale());
  // Answered before any display is needed, so they work on a console without one.
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0) return printText(texts.help, stdout);
    if (std::strcmp(argv[i], "--version") == 0) {
      return printText(QString("tessaly-summary (Tessaly) %1\n").arg(TESSALY_VERSION), stdout);
    }
  }
  if (argc < 2) {
    printText(texts.usage + "\n", stderr);
    return 2;
  }

  qtHandler = qInstallMessageHandler(displayFailureHandler);
  QApplication app(argc, argv);
  qInstallMessageHandler(qtHandler);
  QApplication::setApplicationName("tessaly-summary");
  QApplication::setDesktopFileName("tessaly-summary");
  // The file manager passes the path as one argument; QApplication has removed its own
  // options from argv. The path stays in the file system's bytes.
  if (argc != 2) {
    printText(texts.usage + "\n", stderr);
    return 2;
  }
  const std::string documentPath = argv[1];
  const std::string ownPath = tessaly::platform::ownExecutablePath().value_or(argv[0]);
  std::optional<tessaly::platform::StoragePlaces> places;
  if (std::optional<std::string> root =
          tessaly::platform::installRoot(tessaly::platform::kKeyPreview)) {
    places = tessaly::platform::storagePlacesFor(*root);
    if (places->perUser) {
      // A failure shows when the converter's scratch file cannot be made, with its cause.
      tessaly::platform::prepareScratchFolder(*places);
    }
  }
  const tessaly::SummarySource source = tessaly::summarySource(
      documentPath, places, ownPath, QFile::encodeName(QDir::tempPath()).toStdString());
  tessaly::SummaryWindow window(source);
  // The window shows why there is no summary; a terminal gets it too, and the exit code
  // tells a script.
  QObject::connect(&window, &tessaly::SummaryWindow::scoringFinished, &window, [&window] {
    if (window.documentFailed()) printText("tessaly-summary: " + window.message() + "\n", stderr);
  });
  window.show();
  const int code = app.exec();
  return code != 0 ? code : window.documentFailed() ? 1 : 0;
}
