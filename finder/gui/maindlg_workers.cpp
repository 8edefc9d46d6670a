// MainDlg's side of the two workers: the build button, the build-finished event, the
// search triggers and the search timer that shows the hits. The workers run the finder
// core's plain functions on their own threads; every widget change is handed to the
// GUI thread.
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>

#include "finder/buildmessages.h"
#include "finder/gui/htmllistbox.h"
#include "finder/itemmarkup.h"
#include "finder/gui/maindlg.h"
#include "finder/gui/workerthreads.h"
#include "platform/clock.h"

namespace tessaly {
namespace {

// MSG_DB_BUILT with what the build left: its status, the catalogue as written and the
// position of the built DB in it.
class DbBuiltEvent : public QEvent {
 public:
  explicit DbBuiltEvent(IndexOutcome outcome)
      : QEvent(static_cast<QEvent::Type>(kMsgDbBuilt)), outcome(std::move(outcome)) {}
  IndexOutcome outcome;
};

const char* const kBuildBusyText = QT_TRANSLATE_NOOP(
    "Kinfold",
    "Die DB wird gerade von einem anderen Programm erstellt. Bitte versuchen Sie es später "
    "noch einmal.");
const char* const kNoTempFolderText = QT_TRANSLATE_NOOP(
    "Kinfold",
    "Der Ordner für temporäre Dateien kann nicht angelegt werden. Die DB wurde nicht "
    "erstellt.");

// Hands the build's reports to the window on the GUI thread; a window closed meanwhile
// gets nothing.
class GuiIndexObserver : public IndexObserver {
 public:
  explicit GuiIndexObserver(QPointer<MainDlg> dialog) : dialog_(std::move(dialog)) {}

  void showCaption(const std::string& text) override {
    post([text](MainDlg& d) { d.setWindowTitle(QString::fromLocal8Bit(text)); });
  }
  void showPathField(const std::string& text) override {
    post([text](MainDlg& d) {
      static_cast<QLineEdit*>(d.control(kIdPathField))->setText(QString::fromLocal8Bit(text));
    });
  }
  void showProgress(int position) override {
    post([position](MainDlg& d) {
      auto* bar = static_cast<QProgressBar*>(d.control(kIdProgress));
      bar->setRange(0, kProgressRange);
      bar->setValue(position);
    });
  }
  void clearResults() override {
    post([](MainDlg& d) { d.resultList().ResetContent(); });
  }

 private:
  void post(std::function<void(MainDlg&)> change) {
    runOnGuiThread([dialog = dialog_, change = std::move(change)] {
      if (dialog) change(*dialog);
    });
  }
  QPointer<MainDlg> dialog_;
};

}  // namespace

void MainDlg::onBuildDb() {
  if (state_.catalogue.empty()) {
    return;
  }
  progress_->setValue(0);
  if (state_.currentFolder.empty()) {
    return;
  }
  pathField_->setText(QString::fromLocal8Bit(state_.buildFolder));

  IndexJob job;
  job.buildFolder = state_.buildFolder;
  job.dbName = state_.selectedDbName;
  job.documentPath = state_.documentPath;
  job.programFolder = programFolderWithSeparator();
  job.paths = state_.paths;
  job.indexIdle = &shared_->indexIdle;
  int selectedPosition = dbList_->GetCurSel();
  std::size_t selected = selectedPosition >= 0 ? static_cast<std::size_t>(selectedPosition)
                                               : state_.currentDbIndex;
  if (selected >= state_.catalogue.size()) {
    return;
  }
  // The worker works on a copy of the entry; the window takes the written list back
  // when the build has finished, so the two threads never share the list.
  job.entry = state_.catalogue[selected];
  std::shared_ptr<Shared> shared = shared_;
  QPointer<MainDlg> dialog(this);
  startWorker([job, shared, dialog] {
    GuiIndexObserver observer(dialog);
    std::string now = formatCatalogueDate(platform::localNow());
    IndexOutcome outcome = runIndexWorker(job, now, observer);
    if (outcome.status == IndexStatus::kAlreadyRunning) {
      return;  // another build of this window runs; it reports for itself
    }
    runOnGuiThread([dialog, outcome = std::move(outcome)]() mutable {
      if (dialog) {
        QCoreApplication::postEvent(dialog.data(), new DbBuiltEvent(std::move(outcome)));
      }
    });
  });
}

bool MainDlg::event(QEvent* event) {
  if (event->type() == static_cast<QEvent::Type>(kMsgDbBuilt)) {
    auto* built = static_cast<DbBuiltEvent*>(event);
    onDbBuilt(built->outcome);
    return true;
  }
  return QDialog::event(event);
}

void MainDlg::onDbBuilt(const IndexOutcome& outcome) {
  if (closed_) {
    return;
  }
  setWindowTitle("Tessaly - Kinfold");
  if (!outcome.damagedCatalogueKeptAs.empty()) {
    showMessage(damagedCatalogueKeptText(outcome.damagedCatalogueKeptAs));
  }
  switch (outcome.status) {
    case IndexStatus::kBusy:
      showMessage(windowText(kBuildBusyText));
      break;
    case IndexStatus::kNoTempFolder:
      showMessage(windowText(kNoTempFolderText));
      break;
    case IndexStatus::kNoLockFile:
    case IndexStatus::kIndexFailed:
      showMessage(QString::fromUtf8(buildFailureText(outcome)));
      break;
    default:
      showMessage(windowText(kDbBuiltText));
      break;
  }
  progress_->setValue(0);
  if (outcome.status == IndexStatus::kBuilt && outcome.catalogueWritten &&
      outcome.position < outcome.catalogue.size()) {
    // The build re-read the catalogue file and dated the DB there: show that list, so
    // the new date and entries other programs added meanwhile are on screen.
    state_.catalogue = outcome.catalogue;
    state_.currentDbIndex = outcome.position;
    dbList_->ResetContent();
    for (const DbRecord& entry : state_.catalogue) {
      dbList_->AddString(QString::fromLocal8Bit(dbItemMarkup(entry, state_.paths.programFolder)));
    }
  }
  if (!state_.catalogue.empty()) {
    dbList_->SetCurSel(static_cast<int>(state_.currentDbIndex));
  }
}

void MainDlg::startSearch(double step) {
  shared_->searchIdle = 0;
  searchTimer_.start();
  progress_->setRange(0, kProgressRange);
  progress_->setValue(searchProgress_.start(step));
  resultList_->ResetContent();

  SearchJob job;
  job.documentPath = state_.documentPath;
  job.searchFolder = state_.searchFolder;
  job.dbName = state_.selectedDbName;
  job.tempFolder = state_.paths.tempFolder;
  job.indexCacheFolder = state_.paths.indexCacheFolder;
  job.programFolder = programFolderWithSeparator();
  job.minVote = minVoteForThresholdPosition(threshold_->currentIndex());
  // The idle flag is set here, after the hits are stored, not by the search itself: the
  // timer must find the hits once it sees the flag.
  job.searchIdle = nullptr;
  std::shared_ptr<Shared> shared = shared_;
  QPointer<MainDlg> dialog(this);
  startWorker([job, shared, dialog] {
    SearchOutcome outcome = runSearchWorker(job);
    {
      std::lock_guard<std::mutex> lock(shared->resultMutex);
      shared->result = std::move(outcome);
    }
    runOnGuiThread([dialog] {
      if (dialog) static_cast<QProgressBar*>(dialog->control(kIdProgress))->setValue(0);
    });
    shared->searchIdle.store(1, std::memory_order_release);
  });
}

void MainDlg::onThresholdChanged() {
  if (state_.mode == FinderMode::kIndex || shared_->searchIdle.load() != 1) {
    return;
  }
  int selected = dbList_->GetCurSel();
  if (selected < 0) {
    return;
  }
  selectDb(selected);
  startSearch(0.04);
}

void MainDlg::onSearchTimer() {
  if (shared_->searchIdle.load(std::memory_order_acquire) != 1) {
    progress_->setValue(searchProgress_.tick());
    return;
  }
  if (!resultList_->isReady()) {
    return;  // the pane's page is still loading; the hits wait for it
  }
  std::optional<SearchOutcome> outcome;
  {
    std::lock_guard<std::mutex> lock(shared_->resultMutex);
    outcome.swap(shared_->result);
  }
  progress_->setValue(searchProgress_.beginFill());
  resultList_->ResetContent();
  if (outcome && !outcome->indexProblem.empty()) {
    searchTimer_.stop();
    progress_->setValue(0);
    showMessage(QString::fromUtf8(searchProblemText(outcome->indexProblem)));
    return;
  }
  if (outcome) {
    for (RankEntry hit : outcome->hits) {
      progress_->setValue(searchProgress_.hitAdded());
      // The summary is the engine's ISO-8859-1 text; paths are in the system's encoding,
      // which the rest of the markup is then written in too.
      hit.content = QString::fromLatin1(hit.content).toLocal8Bit().toStdString();
      resultList_->AddString(QString::fromLocal8Bit(hitItemMarkup(hit, state_.paths.programFolder)));
    }
    // A document search that found nothing says so; the search of a folder (index
    // mode) is not one for similar documents.
    if (outcome->hits.empty() && state_.mode == FinderMode::kFind) {
      resultList_->setNotice(windowText(kNoHitsText));
    }
  }
  progress_->setValue(kProgressRange);
  searchTimer_.stop();
  progress_->setValue(0);
}

}  // namespace tessaly
