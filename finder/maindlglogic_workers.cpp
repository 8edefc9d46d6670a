// SPDX-License-Identifier: GPL-3.0-or-later
// MainDlgLogic's side of the two workers: the build button, the build-finished event, the
// search triggers and the search timer that shows the hits. The workers run the finder
// core's plain functions on their own threads; every change of the window is handed to
// the window's thread.
#include <utility>

#include "dbservices/buildmessages.h"
#include "finder/itemmarkup.h"
#include "finder/maindlglogic.h"
#include "finder/searchcheck.h"
#include "platform/clock.h"

namespace tessaly {

// Hands the build's reports to the window's thread; a window closed meanwhile gets
// nothing.
class MainDlgLogic::WindowIndexObserver : public IndexObserver {
 public:
  explicit WindowIndexObserver(std::shared_ptr<Shared> shared) : shared_(std::move(shared)) {}

  void showCaption(const std::string& text) override {
    postToLogic(shared_, [text](MainDlgLogic& logic) { logic.view_.setCaption(text); });
  }
  void showPathField(const std::string& text) override {
    postToLogic(shared_, [text](MainDlgLogic& logic) { logic.view_.setPathField(text); });
  }
  void showProgress(int position) override {
    postToLogic(shared_, [position](MainDlgLogic& logic) {
      logic.view_.setProgressRange(kProgressRange);
      logic.view_.setProgress(position);
    });
  }
  void clearResults() override {
    postToLogic(shared_, [](MainDlgLogic& logic) { logic.resultList_.ResetContent(); });
  }

 private:
  std::shared_ptr<Shared> shared_;
};

void MainDlgLogic::onBuildDb() {
  if (state_.catalogue.empty()) {
    return;
  }
  view_.setProgress(0);
  if (state_.currentFolder.empty()) {
    return;
  }
  view_.setPathField(state_.buildFolder);

  IndexJob job;
  job.buildFolder = state_.buildFolder;
  job.dbName = state_.selectedDbName;
  job.documentPath = state_.documentPath;
  job.programFolder = programFolderWithSeparator();
  job.paths = state_.paths;
  job.indexIdle = &shared_->indexIdle;
  // Closing the window sets it; the flag lives in the shared part, which the worker
  // holds, so it outlives the window.
  job.cancel = &shared_->cancelBuild;
  const int selectedPosition = dbList_.GetCurSel();
  const std::size_t selected = selectedPosition >= 0
                                   ? static_cast<std::size_t>(selectedPosition)
                                   : state_.currentDbIndex;
  if (selected >= state_.catalogue.size()) {
    return;
  }
  // The worker works on a copy of the entry; the window takes the written list back
  // when the build has finished, so the two threads never share the list.
  job.entry = state_.catalogue[selected];
  std::shared_ptr<Shared> shared = shared_;
  ++buildsRunning_;
  view_.startWorker(WorkerKind::kBuild, [job, shared] {
    WindowIndexObserver observer(shared);
    const std::string now = formatCatalogueDate(platform::localNow());
    IndexOutcome outcome = runIndexWorker(job, now, observer);
    // The build-finished event: it reaches the window after the reports posted before.
    // A build refused because another one of this window runs reports too, so the
    // window knows when no build of its own is left.
    auto built = std::make_shared<IndexOutcome>(std::move(outcome));
    postToLogic(shared, [built](MainDlgLogic& logic) { logic.onDbBuilt(*built); });
  });
}

void MainDlgLogic::onDbBuilt(const IndexOutcome& outcome) {
  --buildsRunning_;
  if (closed_) {
    if (pendingQuit_ && buildsRunning_ == 0) {
      view_.quit(*pendingQuit_);
      pendingQuit_.reset();
    }
    return;
  }
  if (outcome.status == IndexStatus::kAlreadyRunning) {
    return;  // the build that runs reports for itself
  }
  view_.setCaption("Tessaly - Kinfold");
  if (!outcome.damagedCatalogueKeptAs.empty()) {
    showMessage(damagedCatalogueKeptText(outcome.damagedCatalogueKeptAs));
  }
  switch (outcome.status) {
    case IndexStatus::kBusy:
      showMessage({kBuildBusyText, {}});
      break;
    case IndexStatus::kNoTempFolder:
      showMessage({kNoTempFolderText, {}});
      break;
    case IndexStatus::kCancelled:
      // Only a closing window stops its build, and a closed window shows nothing.
      break;
    case IndexStatus::kNoLockFile:
    case IndexStatus::kIndexFailed:
      // A finished text of the core: shown as it stands.
      showMessage({"%1", {{TextArg::Kind::kUtf8, buildFailureText(outcome)}}});
      break;
    default:
      showMessage({kDbBuiltText,
                   {{TextArg::Kind::kUtf8, std::to_string(outcome.documents)},
                    {TextArg::Kind::kUtf8, std::to_string(outcome.reused)},
                    {TextArg::Kind::kUtf8, std::to_string(outcome.skipped.size())}}});
      break;
  }
  view_.setProgress(0);
  if (outcome.status == IndexStatus::kBuilt && outcome.catalogueWritten &&
      outcome.position < outcome.catalogue.size()) {
    // The build re-read the catalogue file and dated the DB there: show that list, so
    // the new date and entries other programs added meanwhile are on screen.
    state_.catalogue = outcome.catalogue;
    state_.currentDbIndex = outcome.position;
    dbList_.ResetContent();
    for (const DbRecord& entry : state_.catalogue) {
      dbList_.AddString(dbItemMarkup(entry, state_.paths.programFolder, labels_));
    }
  }
  if (!state_.catalogue.empty()) {
    dbList_.SetCurSel(static_cast<int>(state_.currentDbIndex));
  }
  updateRemoveButton();
}

void MainDlgLogic::startSearch(double step) {
  {
    // A search still running is called off: whatever it finds is never shown, so only
    // the newest search's hits reach the list. Under the result lock, so it either
    // delivered before (and that is dropped here) or sees the flag and delivers nothing.
    std::lock_guard<std::mutex> lock(shared_->resultMutex);
    if (shared_->searchCancel) shared_->searchCancel->store(true);
    shared_->result.reset();
    shared_->problem.reset();
    shared_->searchIdle = 0;
  }
  auto cancel = std::make_shared<std::atomic<bool>>(false);
  shared_->searchCancel = cancel;
  startSearchTimer();
  view_.setProgressRange(kProgressRange);
  view_.setProgress(searchProgress_.start(step));
  resultList_.ResetContent();

  SearchJob job;
  job.documentPath = state_.documentPath;
  job.searchFolder = state_.searchFolder;
  job.dbName = state_.selectedDbName;
  job.tempFolder = state_.paths.tempFolder;
  job.indexCacheFolder = state_.paths.indexCacheFolder;
  job.programFolder = programFolderWithSeparator();
  job.minVote = minVoteForThresholdPosition(view_.thresholdPosition());
  job.cancel = cancel.get();
  // The idle flag is set here, after the hits are stored, not by the search itself: the
  // timer must find the hits once it sees the flag.
  job.searchIdle = nullptr;
  // Only a search for a document's similar ones has causes to tell; the search of a
  // folder (index mode) is none, and its empty list says nothing.
  const bool forDocument = state_.mode == FinderMode::kFind;
  std::shared_ptr<Shared> shared = shared_;
  view_.startWorker(WorkerKind::kSearch, [job, shared, cancel, forDocument] {
    std::optional<WindowText> problem;
    if (forDocument && !cancel->load()) problem = searchPrecheck(job);
    SearchOutcome outcome;
    if (!problem) {
      outcome = runSearchWorker(job);
      if (forDocument) problem = searchOutcomeProblem(job, outcome);
    }
    // A search called off now may still reset the bar; the newer one sets it anew.
    if (!cancel->load()) {
      postToLogic(shared, [](MainDlgLogic& logic) { logic.view_.setProgress(0); });
    }
    std::lock_guard<std::mutex> lock(shared->resultMutex);
    if (cancel->load()) return;  // a newer search owns the list and the idle flag
    shared->result = std::move(outcome);
    shared->problem = std::move(problem);
    shared->searchIdle.store(1, std::memory_order_release);
  });
}

void MainDlgLogic::onThresholdChanged() {
  if (state_.mode == FinderMode::kIndex || shared_->searchIdle.load() != 1) {
    return;
  }
  const int selected = dbList_.GetCurSel();
  if (selected < 0) {
    return;
  }
  selectDb(selected);
  startSearch(0.04);
}

void MainDlgLogic::onSearchTimer() {
  if (shared_->searchIdle.load(std::memory_order_acquire) != 1) {
    view_.setProgress(searchProgress_.tick());
    return;
  }
  if (!resultList_.isReady()) {
    return;  // the pane's page is still loading; the hits wait for it
  }
  std::optional<SearchOutcome> outcome;
  std::optional<WindowText> problem;
  {
    std::lock_guard<std::mutex> lock(shared_->resultMutex);
    outcome.swap(shared_->result);
    problem.swap(shared_->problem);
  }
  view_.setProgress(searchProgress_.beginFill());
  resultList_.ResetContent();
  if (outcome && !outcome->indexProblem.empty()) {
    stopSearchTimer();
    view_.setProgress(0);
    showMessage({kDbDamagedText, {{TextArg::Kind::kUtf8, outcome->indexProblem}}});
    return;
  }
  if (problem) {
    // The cause stands where the hits would: an empty list alone would pass for
    // "nothing similar".
    resultList_.setNotice(view_.localMessage(*problem));
    view_.setProgress(kProgressRange);
    stopSearchTimer();
    view_.setProgress(0);
    return;
  }
  if (outcome) {
    for (const IndexHit& found : outcome->hits) {
      view_.setProgress(searchProgress_.hitAdded());
      RankEntry hit;
      hit.vote = std::to_string(found.vote);
      hit.link = found.path;
      // The summary is the stored ISO-8859-1 sentence as it is; paths are in the
      // system's encoding, which the rest of the markup is then written in too.
      hit.content = view_.latin1ToLocal(found.summary);
      resultList_.AddString(hitItemMarkup(hit, state_.paths.programFolder, labels_));
    }
    // A document search that found nothing says so; the search of a folder (index
    // mode) is not one for similar documents.
    if (outcome->hits.empty() && state_.mode == FinderMode::kFind) {
      resultList_.setNotice(view_.localText(kNoHitsText));
    }
  }
  view_.setProgress(kProgressRange);
  stopSearchTimer();
  view_.setProgress(0);
}

}  // namespace tessaly
