// SPDX-License-Identifier: GPL-3.0-or-later
// MainDlg as the view of MainDlgLogic: fields, buttons, bar, threshold box, message
// boxes, the search timer, the worker threads and the chooser, in Qt.
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>

#include "finder/gui/maindlg.h"
#include "finder/gui/workerthreads.h"

namespace tessaly {

// Carries out the logic's requests on the Qt widgets and hands user choices back to it. Text
// crosses this boundary as std::string in the system's 8-bit encoding and is converted to QString
// on the way in and back on the way out. Message boxes, quitting, worker starts and the choosers
// go through hooks_, while the remaining calls act on the dialog's own members.
void MainDlg::setCaption(const std::string& text) {
  setWindowTitle(QString::fromLocal8Bit(text));
}

void MainDlg::setDbName(const std::string& text) {
  dbName_->deselect();
  dbName_->setText(QString::fromLocal8Bit(text));
}

void MainDlg::setDbNameReadOnly(bool readOnly) { dbName_->setReadOnly(readOnly); }

void MainDlg::setPathField(const std::string& text) {
  pathField_->setText(QString::fromLocal8Bit(text));
  pathField_->setReadOnly(true);
}

void MainDlg::setBuildButtonText(const char* source) { buildButton_->setText(windowText(source)); }

void MainDlg::setBuildButtonEnabled(bool enabled) { buildButton_->setEnabled(enabled); }

void MainDlg::setRemoveButtonEnabled(bool enabled) { removeButton_->setEnabled(enabled); }

void MainDlg::setProgressRange(int maximum) { progress_->setRange(0, maximum); }

// QProgressBar ignores a value outside its range, so the range must be set before a position that
// needs it.
void MainDlg::setProgress(int position) { progress_->setValue(position); }

void MainDlg::setThresholdPosition(int position) {
  // Only the user's picks are changes for the logic.
  QSignalBlocker quiet(threshold_);
  // The entries are added once, on the first call; later calls only move the selection.
  if (threshold_->count() == 0) {
    for (int step = 0; step < kThresholdPositions; ++step) {
      // Position 0 reads 100%, position 3 reads 100 - 10 * 3 = 70%.
      threshold_->addItem(QString("%1%").arg(100 - 10 * step));
    }
  }
  threshold_->setCurrentIndex(position);
}

// Gives -1 while nothing is selected, as before the box is filled.
int MainDlg::thresholdPosition() const { return threshold_->currentIndex(); }

void MainDlg::showMessage(const WindowText& text) {
  hooks_.showMessage(this, QString::fromUtf8(kMessageCaption), windowText(text));
}

bool MainDlg::confirm(const WindowText& text) {
  return hooks_.confirm(this, QString::fromUtf8(kMessageCaption), windowText(text));
}

std::string MainDlg::localText(const char* source) {
  return windowText(source).toLocal8Bit().toStdString();
}

std::string MainDlg::localMessage(const WindowText& text) {
  return windowText(text).toLocal8Bit().toStdString();
}

std::string MainDlg::latin1ToLocal(const std::string& text) {
  // Byte 0xE9 (é) becomes the two bytes C3 A9 where the local encoding is UTF-8.
  return QString::fromLatin1(text).toLocal8Bit().toStdString();
}

void MainDlg::quit(int code) {
  hide();
  hooks_.quit(code);
}

void MainDlg::startSearchTimer() { searchTimer_.start(); }

void MainDlg::stopSearchTimer() { searchTimer_.stop(); }

void MainDlg::runOnWindowThread(std::function<void()> task) { runOnGuiThread(std::move(task)); }

void MainDlg::startWorker(WorkerKind kind, std::function<void()> work) {
  hooks_.startWorker(kind, std::move(work));
}

void MainDlg::showChooser(bool shown) {
  chooser_->setVisible(shown);
  if (shown) {
    chooser_->raise();
  }
}

std::string MainDlg::chooseFolder() {
  // encodeName yields the bytes the file system expects; an empty choice stays an empty string.
  return QFile::encodeName(hooks_.chooseFolder(this)).toStdString();
}

std::string MainDlg::chooseDocument() {
  return QFile::encodeName(hooks_.chooseDocument(this)).toStdString();
}

}  // namespace tessaly
