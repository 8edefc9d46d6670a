// SPDX-License-Identifier: GPL-3.0-or-later
// MainDlgLogic: start-up, the chooser, the event map of the panes, filling the DB list,
// removing a DB, and closing.
#include "finder/maindlglogic.h"

#include "dbservices/catalogue.h"
#include "dbservices/dbremoval.h"
#include "finder/itemmarkup.h"
#include "finder/textmark.h"
#include "platform/clock.h"

namespace tessaly {
namespace {

// The page resource both panes show.
constexpr int kListPage = 205;

const char* damageCause(CatalogueDamage damage) {
  switch (damage) {
    case CatalogueDamage::kNone: break;
    case CatalogueDamage::kUnreadable: return QT_TRANSLATE_NOOP("Kinfold", "sie kann nicht gelesen werden");
    case CatalogueDamage::kNotLatin1: return QT_TRANSLATE_NOOP("Kinfold", "sie ist kein ISO-8859-1-Text");
    case CatalogueDamage::kCutShort: return QT_TRANSLATE_NOOP("Kinfold", "sie ist unvollständig");
    case CatalogueDamage::kBadStructure: return QT_TRANSLATE_NOOP("Kinfold", "ihr Aufbau ist beschädigt");
    case CatalogueDamage::kBadValue: return QT_TRANSLATE_NOOP("Kinfold", "ein Eintrag ist beschädigt");
  }
  return "";
}

TextArg local(std::string text) { return {TextArg::Kind::kLocal, std::move(text)}; }

}  // namespace

WindowText catalogueDamagedText(const FinderState& state) {
  return {kCatalogueDamagedText,
          {local(state.paths.cataloguePath),
           {TextArg::Kind::kSource, damageCause(state.catalogueDamage)},
           local(state.catalogueDamageDetail),
           {TextArg::Kind::kUtf8, std::to_string(state.catalogueEntriesRead)}}};
}

WindowText damagedCatalogueKeptText(const std::string& keptAs) {
  return {kDamagedCatalogueKeptText, {local(keptAs)}};
}

MainDlgLogic::MainDlgLogic(MainDlgView& view, ListPane& dbList, ListPane& resultList)
    : view_(view), dbList_(dbList), resultList_(resultList),
      shared_(std::make_shared<Shared>()) {
  shared_->logic = this;
  dbList_.setNotifyHandler([this](const HlNotify& note) { return onNotify(note); });
  resultList_.setNotifyHandler([this](const HlNotify& note) { return onNotify(note); });
}

MainDlgLogic::~MainDlgLogic() {
  // A build that outlives its window stops and keeps the old DB.
  shared_->cancelBuild = true;
  dbList_.setNotifyHandler(nullptr);
  resultList_.setNotifyHandler(nullptr);
  // Workers that finish later post nothing, and tasks already posted find no logic.
  std::lock_guard<std::mutex> lock(shared_->aliveMutex);
  shared_->logic = nullptr;
}

void MainDlgLogic::postToLogic(const std::shared_ptr<Shared>& shared,
                               std::function<void(MainDlgLogic&)> change) {
  std::lock_guard<std::mutex> lock(shared->aliveMutex);
  if (shared->logic == nullptr) {
    return;
  }
  shared->logic->view_.runOnWindowThread([shared, change = std::move(change)] {
    // On the window's thread, where the logic is destroyed too: no one clears it while
    // the change runs.
    MainDlgLogic* logic = nullptr;
    {
      std::lock_guard<std::mutex> innerLock(shared->aliveMutex);
      logic = shared->logic;
    }
    if (logic != nullptr) change(*logic);
  });
}

void MainDlgLogic::initFromCommandLine(const FinderCommandLine& commandLine) {
  shared_->searchIdle = 1;
  shared_->indexIdle = 1;
  installRoot_ = commandLine.installRoot;
  startedWithout_ = !commandLine.hasDocument;
  labels_ = {view_.localText(kDbFolderLabel), view_.localText(kDbDateLabel),
             view_.localText(kHitSummaryLabel), view_.localText(kHitFileLabel),
             view_.localText(kHitFolderLabel)};
  startRun(commandLine);

  view_.setThresholdPosition(kStartThresholdPosition);
  view_.setProgressRange(1000);
  view_.setProgress(0);
  view_.setCaption("Tessaly - Kinfold");
  view_.setBuildButtonText(kBuildDbButtonText);
  dbList_.Attach(kListPage);
  resultList_.Attach(kListPage);
  showChooser(startedWithout_);
}

// Mode, paths and catalogue from the command line, shown in the DB name, the path field
// and the build button.
void MainDlgLogic::startRun(const FinderCommandLine& commandLine) {
  view_.setDbNameReadOnly(false);
  view_.setDbName("");
  state_ = startFinder(commandLine, formatCatalogueDate(platform::localNow()));
  if (state_.mode == FinderMode::kIndex && commandLine.hasDocument) {
    view_.setDbName(state_.selectedDbName);
    view_.setDbNameReadOnly(true);
  }
  view_.setPathField(state_.documentPath);
  // Without a folder there is nothing to build yet; a folder given is built at once.
  buildOnFill_ = state_.mode == FinderMode::kIndex && commandLine.hasDocument;
  view_.setBuildButtonEnabled(buildOnFill_);
  view_.setRemoveButtonEnabled(false);
}

void MainDlgLogic::showChooser(bool shown) {
  choosing_ = shown;
  view_.showChooser(shown);
}

bool MainDlgLogic::choose(ChoiceKind kind) {
  if (!choosing_ || closed_) {
    return false;
  }
  const std::string path = kind == ChoiceKind::kFolder ? view_.chooseFolder()
                                                       : view_.chooseDocument();
  return !path.empty() && startWith(path);
}

void MainDlgLogic::chooseOrClose(ChoiceKind kind) {
  if (!choose(kind)) {
    closeWith(kIdCancel);
  }
}

bool MainDlgLogic::startWith(const std::string& path) {
  if (!choosing_ || closed_ || path.empty()) {
    return false;
  }
  FinderCommandLine commandLine;
  commandLine.hasDocument = true;
  commandLine.documentPath = path;
  commandLine.installRoot = installRoot_;
  showChooser(false);
  damageShown_ = false;
  startRun(commandLine);
  // The list shown while choosing gives way to the run's; a pane that is still loading
  // fills itself when it reports ready.
  dbList_.ResetContent();
  resultList_.ResetContent();
  if (dbList_.isReady()) {
    fillDbList();
  }
  return true;
}

int MainDlgLogic::onNotify(const HlNotify& note) {
  if (closed_) {
    return 0;
  }
  if (note.controlId == dbList_.controlId()) {
    switch (note.code) {
      case kHlnReady:
        fillDbList();
        break;
      case kHlnItemAdded:
        dbList_.setItemClass(note.newIndex, "ITEMUP");
        break;
      case kHlnMouseOver:
        if (note.newIndex != dbList_.GetCurSel()) dbList_.setItemClass(note.newIndex, "ITEMOVER");
        break;
      case kHlnMouseOut:
        if (note.newIndex != dbList_.GetCurSel()) dbList_.setItemClass(note.newIndex, "ITEMUP");
        break;
      case kHlnSelChanged:
        restyleSelection(dbList_, note);
        updateRemoveButton();
        if (choosing_) {
          // No document to compare yet: the DB is only picked, to be removed.
          if (note.hasNewItem) selectDb(dbList_.GetCurSel());
          break;
        }
        // A search still running is called off for the newly selected DB's.
        if (note.hasNewItem) {
          selectDb(dbList_.GetCurSel());
          startSearch(0.1);
        }
        break;
      default:
        break;
    }
  } else if (note.controlId == resultList_.controlId()) {
    switch (note.code) {
      case kHlnItemAdded:
        resultList_.setItemClass(note.newIndex, "ITEMNORMAL");
        break;
      case kHlnSelChanged:
        restyleSelection(resultList_, note);
        break;
      default:
        break;
    }
  }
  return 0;  // clicks select, selection changes are never refused
}

void MainDlgLogic::restyleSelection(ListPane& list, const HlNotify& note) {
  const bool reselected =
      note.hasOldItem && note.hasNewItem && note.oldIndex == note.newIndex;
  if (note.hasNewItem) list.setItemClass(note.newIndex, "ITEMSEL");
  // Selecting the selected item again must keep it shown as selected and unfolded.
  if (note.hasOldItem && !reselected) {
    list.setItemClass(note.oldIndex, "ITEMNORMAL");
    list.callItemFunction("OnItemCollapsing", note.oldIndex);
  }
  if (note.hasNewItem) list.callItemFunction("OnItemExpanding", note.newIndex);
}

void MainDlgLogic::fillDbList() {
  if (!damageShown_ && state_.catalogueDamage != CatalogueDamage::kNone) {
    damageShown_ = true;
    showMessage(catalogueDamagedText(state_));
  }
  for (const DbRecord& entry : state_.catalogue) {
    dbList_.AddString(dbItemMarkup(entry, state_.paths.programFolder, labels_));
  }
  if (choosing_) {
    // Started from the menu: the known DBs are shown (and can be removed), but nothing
    // is selected or searched before a folder or document is given.
    updateRemoveButton();
    return;
  }
  if (state_.catalogue.empty()) {
    showMessage({kNoDbText, {}});
    if (startedWithout_) {
      // Opened from the menu: the user may still build a DB here.
      resultList_.ResetContent();
      view_.setPathField("");
      view_.setDbName("");
      view_.setBuildButtonEnabled(false);
      showChooser(true);
      return;
    }
    closeWith(0);
    return;
  }
  dbList_.SetCurSel(static_cast<int>(state_.currentDbIndex));
  if (state_.mode == FinderMode::kFind && dbList_.GetCurSel() >= 0) {
    const DbRecord& entry = state_.catalogue[static_cast<std::size_t>(dbList_.GetCurSel())];
    view_.setDbName(entry.name);
    state_.currentFolder = entry.link;
    state_.buildFolder = entry.link;
    state_.selectedDbName = entry.name;
  }
  updateRemoveButton();
  if (buildOnFill_) {
    // A folder given on the command line or chosen is what the user wants indexed.
    buildOnFill_ = false;
    onBuildDb();
  }
}

void MainDlgLogic::updateRemoveButton() {
  view_.setRemoveButtonEnabled(!closed_ && !state_.catalogue.empty() &&
                               dbList_.GetCurSel() >= 0);
}

void MainDlgLogic::selectDb(int position) {
  if (position < 0 || static_cast<std::size_t>(position) >= state_.catalogue.size()) {
    return;
  }
  const DbRecord& entry = state_.catalogue[static_cast<std::size_t>(position)];
  state_.currentFolder = entry.link;
  state_.buildFolder = entry.link;
  state_.searchFolder = entry.link;
  state_.selectedDbName = entry.name;
  view_.setDbName(entry.name);
}

void MainDlgLogic::onRemoveDb() {
  if (state_.catalogue.empty() || shared_->searchIdle.load() != 1 ||
      shared_->indexIdle.load() != 1) {
    return;
  }
  const int selected = dbList_.GetCurSel();
  if (selected < 0 || static_cast<std::size_t>(selected) >= state_.catalogue.size()) {
    return;
  }
  const DbRecord& chosen = state_.catalogue[static_cast<std::size_t>(selected)];
  if (!view_.confirm({kConfirmRemoveText, {local(chosen.name), local(chosen.link)}})) {
    return;
  }
  // The file is re-read and changed under the catalogue lock, as builds change it, so
  // DBs that other programs added while this window was open are kept.
  DbRemoval removal =
      removeDbEntry(state_.paths, state_.catalogue[static_cast<std::size_t>(selected)],
                    static_cast<std::size_t>(selected));
  if (!removal.notes.keptAs.empty()) {
    showMessage(damagedCatalogueKeptText(removal.notes.keptAs));
  }
  if (removal.status == DbRemovalStatus::kFailed) {
    showMessage({kCatalogueNotChangedText, {local(removal.notes.failure)}});
    return;
  }
  if (removal.status == DbRemovalStatus::kBuilding) {
    showMessage({kRemoveWhileBuildingText, {}});
    return;
  }
  state_.catalogue = std::move(removal.catalogue);
  state_.currentDbIndex = 0;
  dbList_.ResetContent();
  resultList_.ResetContent();
  // Refilling selects the new first entry, which starts a search against it (or tells
  // that no DB is left and ends the program).
  fillDbList();
}

void MainDlgLogic::showMessage(WindowText text) { view_.showMessage(text); }

void MainDlgLogic::startSearchTimer() {
  searchTimerActive_ = true;
  view_.startSearchTimer();
}

void MainDlgLogic::stopSearchTimer() {
  searchTimerActive_ = false;
  view_.stopSearchTimer();
}

void MainDlgLogic::closeWith(int code) {
  if (closed_) {
    return;
  }
  closed_ = true;
  stopSearchTimer();
  view_.setRemoveButtonEnabled(false);
  if (buildsRunning_ > 0) {
    // A half-written index must not be left behind: the build stops between documents,
    // and its report (onDbBuilt) ends the window.
    pendingQuit_ = code;
    shared_->cancelBuild = true;
    view_.setBuildButtonEnabled(false);
    view_.setCaption(view_.localText(kStoppingBuildCaption));
    return;
  }
  view_.quit(code);
}

std::string MainDlgLogic::programFolderWithSeparator() const {
  return state_.paths.programFolder + "/";
}

}  // namespace tessaly
