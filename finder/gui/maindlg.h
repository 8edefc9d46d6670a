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
#include "finder/gui/hlnotify.h"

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
};

// The texts of the two message boxes.
extern const char* const kMessageCaption;
extern const char* const kDbBuiltText;
extern const char* const kNoDbText;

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
  // attached to page 205. Called once, before the window is shown.
  void initFromCommandLine(const FinderCommandLine& commandLine);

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

 private:
  struct Shared {
    std::atomic<int> searchIdle{1};
    std::atomic<int> indexIdle{1};
    std::mutex resultMutex;
    std::optional<SearchOutcome> result;  // the last search's hits, until shown
  };

  void createControls();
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
};

}  // namespace tessaly
