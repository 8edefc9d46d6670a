// SPDX-License-Identifier: GPL-3.0-or-later
// MainDlgLogic: the finder window's behaviour without a toolkit. Start-up from the command
// line, the event map of the two list panes, the DB list, removing and building a DB, the
// search and the timer that shows its hits, the chooser, and closing.
#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "dbservices/commandline.h"
#include "finder/hlnotify.h"
#include "dbservices/indexworker.h"
#include "finder/itemmarkup.h"
#include "finder/listpane.h"
#include "finder/maindlgview.h"
#include "dbservices/progress.h"
#include "dbservices/searchworker.h"
#include "dbservices/startup.h"

namespace tessaly {

// The message that the catalogue file did not read back cleanly: its path, the cause
// and how many entries could be read.
WindowText catalogueDamagedText(const FinderState& state);
// The message that a damaged catalogue was kept under `keptAs` before it was replaced.
WindowText damagedCatalogueKeptText(const std::string& keptAs);

// Runs on the window's thread only; `view` and both panes must outlive it. The
// constructor installs the panes' notification handlers. Workers share with the window
// only the idle flags and the result slot, and reach it through runOnWindowThread; what
// they post after the logic is gone is dropped.
class MainDlgLogic {
 public:
  MainDlgLogic(MainDlgView& view, ListPane& dbList, ListPane& resultList);
  ~MainDlgLogic();
  MainDlgLogic(const MainDlgLogic&) = delete;
  MainDlgLogic& operator=(const MainDlgLogic&) = delete;

  // Start-up from the command line: mode, paths, catalogue, fields, threshold "60%",
  // progress range, both panes attached to page 205 (the DB list fills itself when it
  // reports ready). Called once. Without a document the chooser is shown instead, beside
  // the known DBs, which can be removed but are not searched. With a folder its DB is
  // built as soon as the DB list has been filled.
  void initFromCommandLine(const FinderCommandLine& commandLine);

  // True while the window waits for a folder or document: started without one, or back
  // after a chosen document found no DB.
  bool choosing() const { return choosing_; }
  // Asks the view for a folder or document and goes on with it (startWith). False when
  // the user cancelled or the window is not choosing.
  bool choose(ChoiceKind kind);
  // choose(), and when it gives nothing the window ends with kIdCancel.
  void chooseOrClose(ChoiceKind kind);
  // Goes on as if started with -x`path` (8-bit) and the same install root: a folder
  // builds its DB, a document finds similar ones. False (nothing changes) unless
  // choosing() and `path` is not empty.
  bool startWith(const std::string& path);

  // A notification of either pane; the answer to give it (always 0: clicks select and
  // selection changes are never refused).
  int onNotify(const HlNotify& note);
  // The buttons "DB &löschen" (after the user confirmed it) and the build button.
  void onRemoveDb();
  void onBuildDb();
  // The user picked another threshold position.
  void onThresholdChanged();
  // A tick of the search timer.
  void onSearchTimer();
  // The window ends with `code` (1 "&Beenden", 2 Escape and close box): the timer stops,
  // later events do nothing, and the view quits. While a build of this window runs, it
  // is told to stop first (it keeps the old DB) and the view quits once it has ended;
  // stopping() is true meanwhile. A running search goes on.
  void closeWith(int code);
  bool closed() const { return closed_; }
  bool stopping() const { return pendingQuit_.has_value(); }

  const FinderState& state() const { return state_; }
  bool searchIdle() const { return shared_->searchIdle.load() == 1; }
  bool indexIdle() const { return shared_->indexIdle.load() == 1; }
  bool searchTimerActive() const { return searchTimerActive_; }

 private:
  // What the window shares with its workers; they hold it past the window's end.
  struct Shared {
    std::atomic<int> searchIdle{1};
    std::atomic<int> indexIdle{1};
    std::mutex resultMutex;
    std::optional<SearchOutcome> result;  // the last search's hits, until shown
    std::optional<WindowText> problem;    // why that search has no hits to show
    std::atomic<bool> cancelBuild{false};  // set when the window closes during a build
    // The cancel flag of the newest search; set (under resultMutex) when a newer one
    // starts. The pointer itself is used on the window's thread only.
    std::shared_ptr<std::atomic<bool>> searchCancel;
    // Guards `logic`: null once the logic is gone. Workers post through it.
    std::mutex aliveMutex;
    MainDlgLogic* logic = nullptr;
  };
  class WindowIndexObserver;

  // Runs `change` on the window's thread if the logic still exists then; callable from
  // any thread.
  static void postToLogic(const std::shared_ptr<Shared>& shared,
                          std::function<void(MainDlgLogic&)> change);

  void startRun(const FinderCommandLine& commandLine);
  void showChooser(bool shown);
  void fillDbList();
  void updateRemoveButton();
  void restyleSelection(ListPane& list, const HlNotify& note);
  void selectDb(int position);
  void onDbBuilt(const IndexOutcome& outcome);
  void startSearch(double step);
  void startSearchTimer();
  void stopSearchTimer();
  void showMessage(WindowText text);
  std::string programFolderWithSeparator() const;

  MainDlgView& view_;
  ListPane& dbList_;
  ListPane& resultList_;
  std::string installRoot_;      // the -t value, kept for a folder or document chosen later
  bool choosing_ = false;
  bool startedWithout_ = false;  // started without -x: no DB returns to the chooser
  FinderState state_;
  std::shared_ptr<Shared> shared_;
  SearchProgress searchProgress_;
  bool searchTimerActive_ = false;
  bool closed_ = false;
  std::optional<int> pendingQuit_;  // closed during a build: the code to quit with
  int buildsRunning_ = 0;           // builds started and not yet reported back
  bool buildOnFill_ = false;        // started with a folder: build once the list is filled
  bool damageShown_ = false;  // the damaged-catalogue message is shown once
  ItemLabels labels_;         // the item rows' labels in the user's language
};

}  // namespace tessaly
