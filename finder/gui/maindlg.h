// SPDX-License-Identifier: GPL-3.0-or-later
// MainDlg: the finder's only window in Qt. The DB list and the result list (HTML list
// panes), the document path and threshold on top, the DB name and buttons below the DB
// list, the progress bar at the bottom. It lays the controls out, takes dropped files and
// forwards every event to MainDlgLogic, whose view it is.
#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QUrl>
#include <functional>
#include <memory>

#include "dbservices/commandline.h"
#include "finder/gui/dialogunits.h"
#include "finder/gui/windowtexts.h"
#include "finder/maindlglogic.h"
#include "finder/maindlgview.h"

class QComboBox;
class QFileDialog;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace tessaly {

class HtmlListBox;

// What the window does outside itself; tests replace these.
struct MainDlgHooks {
  // Shows an information message box and returns when the user has closed it.
  std::function<void(QWidget* parent, const QString& caption, const QString& text)> showMessage;
  // Asks a yes/no question ("no" the default); true for yes.
  std::function<bool(QWidget* parent, const QString& caption, const QString& text)> confirm;
  // Ends the program's event loop with `code` once the window is gone.
  std::function<void(int code)> quit;
  // Opens a link clicked in the result list.
  std::function<void(const QUrl&)> openLink;
  // Let the user choose a folder (to build its DB) or a document (to find similar
  // ones); an empty text when the user cancelled. By default the desktop's file dialogs.
  std::function<QString(QWidget* parent)> chooseFolder;
  std::function<QString(QWidget* parent)> chooseDocument;
  // Runs a search or a build on a thread of its own; by default tessaly::startWorker.
  std::function<void(WorkerKind kind, std::function<void()> work)> startWorker;
};

// The document chooser's file types: only those the finder reads, no "all files".
QStringList documentNameFilters();
// The dialog that chooses a document for the default hook: an existing file of those
// types, over `parent`. The caller runs and deletes it.
QFileDialog* newDocumentChooser(QWidget* parent);

// Runs on the GUI thread only. The behaviour lives in MainDlgLogic; this class shows
// what it asks for and hands it the user's actions.
class MainDlg : public QDialog, private MainDlgView {
 public:
  explicit MainDlg(MainDlgHooks hooks = {});
  ~MainDlg() override;

  // Start-up from the command line (MainDlgLogic::initFromCommandLine). Called once,
  // before the window is shown. Without a document the window offers to choose one
  // (choosing() is true) instead of ending.
  void initFromCommandLine(const FinderCommandLine& commandLine);

  // True while the window waits for a folder or document: started without one, or
  // back after a chosen document found no DB. The chooser panel covers the result list
  // and drops of local files are taken.
  bool choosing() const { return logic_->choosing(); }
  // Asks for a folder or document through the hooks and goes on as started with it
  // (startWith). False when the user cancelled or the window is not choosing.
  bool choose(ChoiceKind kind) { return logic_->choose(kind); }
  // choose(), and when it gives nothing the window ends with kIdCancel as its close box
  // would: the start of --pick-folder and --pick-document.
  void chooseOrClose(ChoiceKind kind) { logic_->chooseOrClose(kind); }
  // Goes on as if started with -x`path` and the same install root: a folder builds its
  // DB, a document finds similar ones. False (nothing changes) unless choosing().
  bool startWith(const QString& path);
  QWidget* chooserPanel() const { return chooser_; }

  // Controls by template id (1, 1001..1009), for the program and its tests.
  QWidget* control(int id) const;
  HtmlListBox& dbList() const { return *dbList_; }
  HtmlListBox& resultList() const { return *resultList_; }
  const FinderState& state() const { return logic_->state(); }
  bool searchIdle() const { return logic_->searchIdle(); }
  bool indexIdle() const { return logic_->indexIdle(); }
  bool searchTimerActive() const { return searchTimer_.isActive(); }

  // The window ends with `code` (1 "&Beenden", 2 Escape and close box): it hides and
  // ends the event loop. A running build is stopped first, keeping the old DB; the
  // window stays until it has ended (stopping()). A running search goes on until the
  // program ends.
  void closeWith(int code) { logic_->closeWith(code); }
  bool stopping() const { return logic_->stopping(); }

 protected:
  void reject() override;
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void createControls();
  void createChooser();
  void layoutControls();

  // MainDlgView
  void setCaption(const std::string& text) override;
  void setDbName(const std::string& text) override;
  void setDbNameReadOnly(bool readOnly) override;
  void setPathField(const std::string& text) override;
  void setBuildButtonText(const char* source) override;
  void setBuildButtonEnabled(bool enabled) override;
  void setRemoveButtonEnabled(bool enabled) override;
  void setProgressRange(int maximum) override;
  void setProgress(int position) override;
  void setThresholdPosition(int position) override;
  int thresholdPosition() const override;
  void showMessage(const WindowText& text) override;
  bool confirm(const WindowText& text) override;
  std::string localText(const char* source) override;
  std::string localMessage(const WindowText& text) override;
  std::string latin1ToLocal(const std::string& text) override;
  void quit(int code) override;
  void startSearchTimer() override;
  void stopSearchTimer() override;
  void runOnWindowThread(std::function<void()> task) override;
  void startWorker(WorkerKind kind, std::function<void()> work) override;
  void showChooser(bool shown) override;
  std::string chooseFolder() override;
  std::string chooseDocument() override;

  MainDlgHooks hooks_;
  DialogUnits units_;
  QTimer searchTimer_;

  QPushButton* quitButton_ = nullptr;
  HtmlListBox* dbList_ = nullptr;
  HtmlListBox* resultList_ = nullptr;
  QLineEdit* dbName_ = nullptr;
  QPushButton* removeButton_ = nullptr;
  QPushButton* buildButton_ = nullptr;
  QLineEdit* pathField_ = nullptr;
  QProgressBar* progress_ = nullptr;
  QComboBox* threshold_ = nullptr;
  QWidget* dbListFrame_ = nullptr;
  QWidget* resultFrame_ = nullptr;
  QWidget* dbFrame_ = nullptr;
  QWidget* chooser_ = nullptr;
  // Declared last: destroyed first, while the panes it handles still exist.
  std::unique_ptr<MainDlgLogic> logic_;
};

}  // namespace tessaly
