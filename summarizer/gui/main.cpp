// tessaly-summary: shows the summary window for the document named on the command line
// and runs until the window is closed.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <cstdio>
#include <string>

#include "platform/process.h"
#include "platform/settings.h"
#include "platform/storage.h"
#include "summarizer/gui/summarysource.h"
#include "summarizer/gui/summarytexts.h"
#include "summarizer/gui/summarywindow.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("tessaly-summary");
  QApplication::setDesktopFileName("tessaly-summary");
  // The file manager passes the path as one argument; QApplication has removed its own
  // options from argv. The path stays in the file system's bytes.
  if (argc != 2) {
    const QByteArray usage = tessaly::summaryTextsFor(QLocale()).usage.toLocal8Bit();
    std::fprintf(stderr, "%s\n", usage.constData());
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
  window.show();
  return app.exec();
}
