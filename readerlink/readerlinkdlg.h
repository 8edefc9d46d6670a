// SPDX-License-Identifier: GPL-3.0-or-later
// CReaderLinkDlg: the reader-download dialog. It tells the user that the documentation
// needs a PDF reader and offers the link to the reader's download page.
#pragma once

#include <QDialog>
#include <QLocale>
#include <QString>

class QLabel;
class QPushButton;
class QTranslator;

namespace tessaly {

class CUrlLabel;

// Installs the English translation of the dialog's texts when `locale` is not German
// and gives the translator (owned by the application object); nullptr when the German
// source texts stay. REQUIRES: a QCoreApplication exists.
QTranslator* installReaderLinkTranslator(const QLocale& locale);

class CReaderLinkDlg : public QDialog {
 public:
  // `target` is the address the link opens. Laid out in the application's font at
  // construction, sized so that the whole text shows.
  explicit CReaderLinkDlg(const QString& target, QWidget* parent = nullptr);

  CUrlLabel* link() const { return link_; }
  QPushButton* quitButton() const { return quit_; }
  QLabel* message() const { return message_; }

 private:
  CUrlLabel* link_ = nullptr;
  QPushButton* quit_ = nullptr;
  QLabel* message_ = nullptr;
};

}  // namespace tessaly
