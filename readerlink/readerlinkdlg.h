// CReaderLinkDlg: the reader-download dialog. It tells the user that the documentation
// needs a PDF reader and offers the link to the reader's download page.
#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;

namespace tessaly {

class CUrlLabel;

class CReaderLinkDlg : public QDialog {
 public:
  // `target` is the address the link opens.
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
