// SPDX-License-Identifier: GPL-3.0-or-later
// readerlink: shows the reader-download dialog modally, in English under a non-German
// locale, and ends when it is closed.
#include <QApplication>

#include "platform/settings.h"
#include "readerlink/readerlinkdlg.h"
#include "readerlink/readertarget.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  tessaly::installReaderLinkTranslator(QLocale());
  std::optional<std::string> root = tessaly::platform::installRoot(tessaly::platform::kKeyKinfold);
  std::string programFolder = root ? *root + "/DeskLore" : std::string();
  tessaly::CReaderLinkDlg dialog(QString::fromStdString(tessaly::readerTarget(programFolder)));
  dialog.exec();
  return 0;
}
