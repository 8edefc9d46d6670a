// MainDlg: the finder's only window. The DB list and the result list (HTML list panes),
// the document path and threshold on top, the DB name and buttons below the DB list,
// the progress bar at the bottom; its event map routes pane notifications, buttons, the
// threshold box, the build-finished event and the search timer to their handlers.
#pragma once

#include <QDialog>
#include <QString>
#include <QTimer>
#include <QUrl>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

#include "finder/commandline.h"
#include "finder/indexworker.h"
#include "finder/progress.h"
#include "finder/searchworker.h"
#include "finder/startup.h"
#include "finder/gui/dialogunits.h"
#include "finder/hlnotify.h"
#include "finder/gui/windowtexts.h"

class QComboBox;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace tessaly {

class HtmlListBox;

// Control ids of the dialog template.
inline constexpr int kIdQuit = 1;           // "&Beenden", the default button
inline constexpr int kIdCancel = 2;         // Escape key and close box
inline constexpr int kIdDbList = 1001;
inline constexpr int kIdResultList = 1002;
inline constexpr int kIdThreshold = 1003;
inline constexpr int kIdDbName = 1004;
inline constexpr int kIdRemoveDb = 1005;
inline constexpr int kIdBuildDb = 1007;
inline constexpr int kIdPathField = 1008;
inline constexpr int kIdProgress = 1009;
// The event a finished build posts to the window.
inline constexpr int kMsgDbBuilt = 9999;
inline constexpr int kSearchTimerMs = 200;

// What the window does outside itself; tests replace these.
struct MainDlgHooks {
  // Shows an information message box and returns when the user has closed it.
  std::function<void(QWidget* parent, const QString& caption, const QString& text)> showMessage;
  // Ends the program's event loop with `code` once the window is gone.
  std::function<void(int code)> quit;
  // Opens a link clicked in the result list.
  std::function<void(const QUrl&)> openLink;
  // Let the user choose a folder (to build its DB) or a document (to find similar
  // ones); an empty text when the user cancelled. By default the desktop's file dialogs.
  std::function<QString(QWidget* parent)> chooseFolder;
  std::function<QString(QWidget* parent)> chooseDocument;
};

// The caption of the message boxes.
extern const char* const kMessageCaption;

enum class ChoiceKind { kFolder, kDocument };

// The message that the catalogue file did not read back cleanly: its path, the cause
// and how many entries could be read.
QString catalogueDamagedText(const FinderState& state);
// The message that a damaged catalogue was kept under `keptAs` before it was replaced.
QString damagedCatalogueKeptText(const std::string& keptAs);

// Runs on the GUI thread only. Workers share with it only the idle flags and the
// result slot in `shared_`, and reach it through queued calls.
class MainDlg : public QDialog {
 public:
  explicit MainDlg(MainDlgHooks hooks = {});
  ~MainDlg() override;

  // Start-up from the command line: mode, paths, catalogue, controls, both panes
  // attached to page 205. Called once, before the window is shown. Without a document
  // the window offers to choose one (choosing() is true) instead of ending.
  void initFromCommandLine(const FinderCommandLine& commandLine);

  // True while the window waits for a folder or document: started without one, or
  // back after a chosen document found no DB. The chooser panel covers the result list
  // and drops of local files are taken.
  bool choosing() const { return choosing_; }
  // Asks for a folder or document through the hooks and goes on as started with it
  // (startWith). False when the user cancelled or the window is not choosing.
  bool choose(ChoiceKind kind);
  // choose(), and when it gives nothing the window ends with kIdCancel as its close box
  // would: the start of --pick-folder and --pick-document.
  void chooseOrClose(ChoiceKind kind);
  // Goes on as if started with -x`path` and the same install root: a folder builds its
  // DB, a document finds similar ones. False (nothing changes) unless choosing().
  bool startWith(const QString& path);
  QWidget* chooserPanel() const { return chooser_; }

  // Controls by template id (1, 1001..1009), for the program and its tests.
  QWidget* control(int id) const;
  HtmlListBox& dbList() const { return *dbList_; }
  HtmlListBox& resultList() const { return *resultList_; }
  const FinderState& state() const { return state_; }
  bool searchIdle() const { return shared_->searchIdle.load() == 1; }
  bool indexIdle() const { return shared_->indexIdle.load() == 1; }
  bool searchTimerActive() const { return searchTimer_.isActive(); }

  // The window ends with `code` (1 "&Beenden", 2 Escape and close box): it hides and
  // ends the event loop. Nothing is asked or saved; running workers go on until the
  // program ends.
  void closeWith(int code);

 protected:
  void reject() override;
  void closeEvent(QCloseEvent* event) override;
  bool event(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  struct Shared {
    std::atomic<int> searchIdle{1};
    std::atomic<int> indexIdle{1};
    std::mutex resultMutex;
    std::optional<SearchOutcome> result;  // the last search's hits, until shown
  };

  void createControls();
  void createChooser();
  void layoutControls();
  void startRun(const FinderCommandLine& commandLine);
  void showChooser(bool shown);
  int onNotify(const HlNotify& note);
  void fillDbList();
  void restyleSelection(HtmlListBox& list, const HlNotify& note);
  void selectDb(int position);
  void onRemoveDb();
  void onBuildDb();
  void onDbBuilt(const IndexOutcome& outcome);
  void startSearch(double step);
  void onThresholdChanged();
  void onSearchTimer();
  void showMessage(const QString& text);
  std::string programFolderWithSeparator() const;

  MainDlgHooks hooks_;
  DialogUnits units_;
  std::string installRoot_;     // the -t value, kept for a folder or document chosen later
  bool choosing_ = false;
  bool startedWithout_ = false;  // started without -x: no DB returns to the chooser
  FinderState state_;
  std::shared_ptr<Shared> shared_;
  SearchProgress searchProgress_;
  QTimer searchTimer_;
  bool closed_ = false;
  bool damageShown_ = false;  // the damaged-catalogue message is shown once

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
};

}  // namespace tessaly
