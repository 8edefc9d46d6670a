// SPDX-License-Identifier: GPL-3.0-or-later
// The finder window's logic without a toolkit: start-up, the DB list, selections, the
// build and the search through real workers and the engine, removing a DB, the chooser
// and closing, against a recording list pane and a recording view.
#include "finder/maindlglogic.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "dbservices/catalogue.h"
#include "dbservices/dbname.h"
#include "dbservices/folderwalk.h"
#include "finder/itemmarkup.h"
#include "finder/kinfoldtexts.h"
#include "finder/searchcheck.h"
#include "dbservices/testsupport/dbsupport.h"
#include "textextract/textextract.h"

namespace tessaly {
namespace {

namespace fs = std::filesystem;
using testing::ScratchFolder;
using testing::writeFile;

// A list pane that keeps its items and their classes, logs the page calls, and sends
// the notifications as the Qt and Win32 panes do. Its page reports ready on demand, or
// at once from Attach.
class RecordingPane : public ListPane {
 public:
  explicit RecordingPane(int id) : id_(id) {}

  int controlId() const override { return id_; }
  void setNotifyHandler(NotifyHandler handler) override { handler_ = std::move(handler); }
  bool Attach(int resourceNumber) override {
    attachedPage = resourceNumber;
    ready_ = false;
    items.clear();
    selection_ = -1;
    if (readyOnAttach) becomeReady();
    return true;
  }
  bool isReady() const override { return ready_; }
  int AddString(const std::string& html) override {
    if (!ready_) return -1;
    items.push_back(html);
    classes.push_back("");
    send(kHlnItemAdded, -1, static_cast<int>(items.size()) - 1);
    return static_cast<int>(items.size()) - 1;
  }
  void ResetContent() override {
    items.clear();
    classes.clear();
    notice.clear();
    selection_ = -1;
  }
  void setNotice(const std::string& text) override {
    if (ready_) notice = text;
  }
  int GetCount() const override { return static_cast<int>(items.size()); }
  int GetCurSel() const override { return selection_; }
  int SetCurSel(int select) override {
    if (select < -1 || select >= GetCount()) return -1;
    const int previous = selection_;
    if (send(kHlnSelChanging, previous, select) != 0) return -1;
    selection_ = select;
    send(kHlnSelChanged, previous, select);
    return previous;
  }
  void setItemClass(int index, const std::string& className) override {
    if (index < 0 || index >= GetCount()) return;
    classes[static_cast<std::size_t>(index)] = className;
    log.push_back("class " + std::to_string(index) + " " + className);
  }
  void callItemFunction(const std::string& name, int index) override {
    if (index < 0 || index >= GetCount()) return;
    log.push_back(name + " " + std::to_string(index));
  }

  // The page has loaded.
  void becomeReady() {
    ready_ = true;
    send(kHlnReady, -1, -1);
  }
  // The pointer enters or leaves item `index`.
  void pointerOver(int index) { send(kHlnMouseOver, -1, index); }
  void pointerOut(int index) { send(kHlnMouseOut, -1, index); }

  bool readyOnAttach = false;
  int attachedPage = 0;
  std::vector<std::string> items;
  std::vector<std::string> classes;  // per item, "" until set
  std::vector<std::string> log;      // "class <i> <name>" and "<function> <i>"
  std::string notice;

 private:
  int send(int code, int oldIndex, int newIndex) {
    if (!handler_) return 0;
    return handler_(makeHlNotify(id_, code, oldIndex, newIndex));
  }

  int id_;
  NotifyHandler handler_;
  bool ready_ = false;
  int selection_ = -1;
};

std::string latin1ToUtf8(const std::string& text) {
  std::string out;
  for (unsigned char c : text) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

// A view that records what the logic shows. Window-thread tasks wait in a queue that
// the test pumps; workers run on real threads, joined by joinWorkers().
class RecordingView : public MainDlgView {
 public:
  ~RecordingView() override { joinWorkers(); }

  void setCaption(const std::string& text) override { caption = text; }
  void setDbName(const std::string& text) override { dbName = text; }
  void setDbNameReadOnly(bool readOnly) override { dbNameReadOnly = readOnly; }
  void setPathField(const std::string& text) override { pathField = text; }
  void setBuildButtonText(const char* source) override { buildButtonText = source; }
  void setBuildButtonEnabled(bool enabled) override { buildButtonEnabled = enabled; }
  void setRemoveButtonEnabled(bool enabled) override { removeButtonEnabled = enabled; }
  void setProgressRange(int maximum) override { progressMaximum = maximum; }
  void setProgress(int position) override { progress.push_back(position); }
  void setThresholdPosition(int position) override { threshold = position; }
  int thresholdPosition() const override { return threshold; }
  void showMessage(const WindowText& text) override { messages.push_back(render(text)); }
  bool confirm(const WindowText& text) override {
    questions.push_back(render(text));
    return confirmAnswer;
  }
  std::string localText(const char* source) override { return source; }
  std::string localMessage(const WindowText& text) override { return render(text); }
  std::string latin1ToLocal(const std::string& text) override { return latin1ToUtf8(text); }
  void quit(int code) override { quitCodes.push_back(code); }
  void startSearchTimer() override { timerActive = true; }
  void stopSearchTimer() override { timerActive = false; }
  void runOnWindowThread(std::function<void()> task) override {
    std::lock_guard<std::mutex> lock(queueMutex_);
    queue_.push_back(std::move(task));
  }
  void startWorker(WorkerKind kind, std::function<void()> work) override {
    kinds.push_back(kind);
    const int number = started++;
    ++running;
    workers_.emplace_back([this, number, work = std::move(work)] {
      {
        std::unique_lock<std::mutex> lock(gateMutex_);
        gateOpen_.wait(lock, [this, number] { return !held_ || releasedOne_.count(number); });
      }
      work();
      --running;
    });
  }
  // Workers started from now on wait until releaseWorkers (or settling, or joining): a
  // test that checks what happens while a search runs must not race a short search.
  void holdWorkers() {
    std::lock_guard<std::mutex> lock(gateMutex_);
    held_ = true;
  }
  void releaseWorkers() {
    {
      std::lock_guard<std::mutex> lock(gateMutex_);
      held_ = false;
    }
    gateOpen_.notify_all();
  }
  // Lets the held worker `number` (0: the first started) run, the others stay held.
  void releaseWorker(int number) {
    {
      std::lock_guard<std::mutex> lock(gateMutex_);
      releasedOne_.insert(number);
    }
    gateOpen_.notify_all();
  }
  void showChooser(bool shown) override { chooserShown = shown; }
  std::string chooseFolder() override { return choose(ChoiceKind::kFolder); }
  std::string chooseDocument() override { return choose(ChoiceKind::kDocument); }

  // Runs the window-thread tasks queued so far; false when there were none.
  bool pump() {
    std::deque<std::function<void()>> tasks;
    {
      std::lock_guard<std::mutex> lock(queueMutex_);
      tasks.swap(queue_);
    }
    for (auto& task : tasks) task();
    return !tasks.empty();
  }
  void joinWorkers() {
    releaseWorkers();
    for (std::thread& worker : workers_) worker.join();
    workers_.clear();
  }

  std::string caption, dbName, pathField;
  bool dbNameReadOnly = false;
  std::string buildButtonText;
  bool buildButtonEnabled = false;
  bool removeButtonEnabled = false;
  int progressMaximum = 0;
  std::vector<int> progress;
  int threshold = -1;
  std::vector<std::string> messages;  // sources with their values filled in
  std::vector<std::string> questions;  // confirm()'s texts, filled in
  bool confirmAnswer = true;
  std::vector<int> quitCodes;
  bool timerActive = false;
  bool chooserShown = false;
  std::string chooserAnswer;  // what the folder and document choosers give
  std::vector<ChoiceKind> asked;
  std::atomic<int> running{0};
  int started = 0;  // workers started, counted on the window's thread
  std::vector<WorkerKind> kinds;  // what each started worker does

 private:
  static std::string render(const WindowText& text) {
    std::vector<std::string> values;
    for (const TextArg& arg : text.args) values.push_back(arg.text);
    return fillTextArgs(text.source, values);
  }
  std::string choose(ChoiceKind kind) {
    asked.push_back(kind);
    return chooserAnswer;
  }
  std::mutex queueMutex_;
  std::deque<std::function<void()>> queue_;
  std::vector<std::thread> workers_;
  std::mutex gateMutex_;
  std::condition_variable gateOpen_;
  bool held_ = false;
  std::set<int> releasedOne_;  // workers let run while the others are held
};

// The vote of a hit item, from its "[NN%]".
int voteOf(const std::string& item) {
  const std::size_t open = item.find('[');
  return open == std::string::npos ? -1 : std::stoi(item.substr(open + 1));
}

// The labels the recording view gives the items: the German source texts.
const ItemLabels kShownLabels{kDbFolderLabel, kDbDateLabel, kHitSummaryLabel, kHitFileLabel,
                              kHitFolderLabel};

// The "DB erstellt." message with its three counts filled in.
std::string builtMessage(int documents, int reused, int skipped) {
  return fillTextArgs(kDbBuiltText, {std::to_string(documents), std::to_string(reused),
                                     std::to_string(skipped)});
}

// An install root with the sample documents in German and English below Texte/.
class MainDlgLogicTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(root_.path() / "DeskLore");
    fs::create_directories(root_.path() / "tmp");
    const fs::path samples = fs::path(TESSALY_SOURCE_DIR) / "samples" / "docs";
    fs::create_directories(german_);
    fs::create_directories(english_);
    fs::copy(samples / "de", german_, fs::copy_options::recursive);
    fs::copy(samples / "en", english_, fs::copy_options::recursive);
  }
  void TearDown() override {
    // No worker may outlive the folders it works in.
    view_.joinWorkers();
    logic_.reset();
  }

  std::string rootPath() const { return root_.path().string(); }
  FinderPaths paths() const { return deriveFinderPaths(rootPath()); }

  // Builds the DB of `folder` as the window's worker does, adding it to the catalogue.
  void buildDb(const fs::path& folder) {
    const FinderPaths p = paths();
    IndexJob job;
    job.buildFolder = folder.string();
    job.dbName = makeDbName(job.buildFolder);
    job.documentPath = job.buildFolder;
    job.programFolder = p.programFolder + "/";
    job.paths = p;
    job.entry = DbRecord{"", job.dbName, job.buildFolder, ""};
    IndexObserver quiet;
    ASSERT_EQ(runIndexWorker(job, "01.01.2001 00:00:00", quiet).status, IndexStatus::kBuilt);
  }

  // The logic started with the given -x (none when empty), both pages loaded.
  MainDlgLogic& start(const std::string& document) {
    FinderCommandLine commandLine;
    commandLine.hasDocument = !document.empty();
    commandLine.documentPath = document;
    commandLine.installRoot = rootPath();
    logic_.reset();  // a logic going lets go of the panes' handlers
    logic_ = std::make_unique<MainDlgLogic>(view_, dbList_, resultList_);
    logic_->initFromCommandLine(commandLine);
    resultList_.becomeReady();
    dbList_.becomeReady();
    return *logic_;
  }

  // Pumps the window's tasks and fires the search timer while it runs, until `done`;
  // false after two minutes.
  bool runUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while (std::chrono::steady_clock::now() < deadline) {
      view_.pump();
      if (view_.timerActive && logic_) logic_->onSearchTimer();
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }
  bool settle() {
    view_.releaseWorkers();
    return runUntil([this] {
      return view_.running == 0 && !view_.pump() && logic_->searchIdle() &&
             logic_->indexIdle() && !view_.timerActive && !logic_->searchTimerActive();
    });
  }

  ScratchFolder root_{"maindlglogic"};
  fs::path german_ = root_.path() / "Texte" / "de";
  fs::path english_ = root_.path() / "Texte" / "en";
  RecordingView view_;
  RecordingPane dbList_{kIdDbList};
  RecordingPane resultList_{kIdResultList};
  std::unique_ptr<MainDlgLogic> logic_;
};

TEST(FillTextArgsTest, FillsEachPlaceholderOnce) {
  struct Case {
    const char* text;
    std::vector<std::string> args;
    const char* filled;
  } cases[] = {
      {"Die DB-Liste %1 ist %2.", {"/a", "kaputt"}, "Die DB-Liste /a ist kaputt."},
      {"%2 vor %1", {"eins", "zwei"}, "zwei vor eins"},
      // A value holding a placeholder stays as it is.
      {"%1 und %2", {"50%2", "x"}, "50%2 und x"},
      {"%1 ohne %3", {"a"}, "a ohne %3"},
      {"100% und %0 und am Ende %", {"a"}, "100% und %0 und am Ende %"},
      {"%1%1", {"ab"}, "abab"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(fillTextArgs(c.text, c.args), c.filled) << c.text;
  }
}

TEST_F(MainDlgLogicTest, StartUpShowsModeNameAndPath) {
  const std::string folder = german_.string();
  const std::string document = (english_ / "school-report.txt").string();
  struct Case {
    const char* name;
    std::string argument;
    FinderMode mode;
    std::string dbName;
    bool dbNameReadOnly;
    bool buildEnabled;
    bool chooser;
  } cases[] = {
      {"folder", folder, FinderMode::kIndex, makeDbName(folder), true, true, false},
      {"document", document, FinderMode::kFind, "", false, false, false},
      {"nothing", "", FinderMode::kIndex, "", false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingView view;
    RecordingPane dbList(kIdDbList), resultList(kIdResultList);
    MainDlgLogic logic(view, dbList, resultList);
    FinderCommandLine commandLine{!c.argument.empty(), c.argument, rootPath()};
    logic.initFromCommandLine(commandLine);
    EXPECT_EQ(logic.state().mode, c.mode);
    EXPECT_EQ(view.dbName, c.dbName);
    EXPECT_EQ(view.dbNameReadOnly, c.dbNameReadOnly);
    EXPECT_EQ(view.pathField, c.argument);
    EXPECT_EQ(view.buildButtonEnabled, c.buildEnabled);
    EXPECT_EQ(logic.choosing(), c.chooser);
    EXPECT_EQ(view.chooserShown, c.chooser);
    EXPECT_EQ(view.caption, "Tessaly - Kinfold");
    EXPECT_EQ(view.buildButtonText, kBuildDbButtonText);
    EXPECT_EQ(view.threshold, 4);  // "60%"
    EXPECT_EQ(dbList.attachedPage, 205);
    EXPECT_EQ(resultList.attachedPage, 205);
    // Nothing is shown or searched before the DB list's page has loaded.
    EXPECT_TRUE(dbList.items.empty());
    EXPECT_TRUE(view.messages.empty());
    EXPECT_TRUE(logic.searchIdle());
  }
}

TEST_F(MainDlgLogicTest, FilledDbListSelectsTheDbHoldingTheDocumentAndSearchesIt) {
  buildDb(german_);
  buildDb(english_);
  const std::string document = (english_ / "bicycle-repair.txt").string();
  view_.holdWorkers();
  MainDlgLogic& logic = start(document);

  const Catalogue catalogue = readCatalogue(paths().cataloguePath, paths().tempFolder);
  ASSERT_EQ(catalogue.size(), 2u);
  ASSERT_EQ(dbList_.items.size(), 2u);
  for (std::size_t i = 0; i < catalogue.size(); ++i) {
    EXPECT_EQ(dbList_.items[i], dbItemMarkup(catalogue[i], paths().programFolder, kShownLabels));
  }
  EXPECT_EQ(dbList_.classes, (std::vector<std::string>{"ITEMUP", "ITEMSEL"}));
  EXPECT_EQ(dbList_.GetCurSel(), 1);  // the English DB, which holds the document
  EXPECT_EQ(view_.dbName, makeDbName(english_.string()));
  EXPECT_EQ(logic.state().searchFolder, english_.string());
  // The selection started the search at once.
  EXPECT_FALSE(logic.searchIdle());
  EXPECT_TRUE(view_.timerActive);
  EXPECT_EQ(view_.progressMaximum, kProgressRange);

  ASSERT_TRUE(settle());
  ASSERT_FALSE(resultList_.items.empty());
  EXPECT_EQ(voteOf(resultList_.items[0]), 100);
  EXPECT_NE(resultList_.items[0].find("bicycle-repair.txt"), std::string::npos);
  for (std::size_t i = 0; i < resultList_.items.size(); ++i) {
    EXPECT_GE(voteOf(resultList_.items[i]), 60) << resultList_.items[i];
    if (i > 0) {
      EXPECT_LE(voteOf(resultList_.items[i]), voteOf(resultList_.items[i - 1]));
    }
    EXPECT_EQ(resultList_.classes[i], "ITEMNORMAL");
  }
  EXPECT_TRUE(resultList_.notice.empty());
  EXPECT_EQ(view_.progress.back(), 0);
  EXPECT_TRUE(view_.messages.empty());
}

TEST_F(MainDlgLogicTest, ThresholdSetsTheLowestVoteAndAnEmptyResultSaysSo) {
  buildDb(german_);
  buildDb(english_);
  MainDlgLogic& logic = start((english_ / "bicycle-repair.txt").string());
  ASSERT_TRUE(settle());
  const std::size_t atSixty = resultList_.items.size();

  view_.threshold = 10;  // "0%": every document of the DB
  view_.holdWorkers();
  logic.onThresholdChanged();
  EXPECT_FALSE(logic.searchIdle());
  // A change while the search runs starts no second one.
  view_.threshold = 0;
  logic.onThresholdChanged();
  ASSERT_TRUE(settle());
  EXPECT_GT(resultList_.items.size(), atSixty);

  view_.threshold = 0;  // "100%": the document itself
  logic.onThresholdChanged();
  ASSERT_TRUE(settle());
  ASSERT_FALSE(resultList_.items.empty());
  for (const std::string& item : resultList_.items) EXPECT_EQ(voteOf(item), 100) << item;
  EXPECT_LE(resultList_.items.size(), atSixty);

  dbList_.SetCurSel(0);  // nothing of the German DB is that close
  ASSERT_TRUE(settle());
  EXPECT_TRUE(resultList_.items.empty());
  EXPECT_EQ(resultList_.notice, kNoHitsText);

  dbList_.SetCurSel(1);  // the next search clears the line
  ASSERT_TRUE(settle());
  EXPECT_FALSE(resultList_.items.empty());
  EXPECT_TRUE(resultList_.notice.empty());
}

TEST_F(MainDlgLogicTest, SelectionAndPointerRestyleItems) {
  buildDb(german_);
  buildDb(english_);
  start((english_ / "bicycle-repair.txt").string());
  ASSERT_TRUE(settle());
  ASSERT_GE(resultList_.items.size(), 2u);

  // The result list: each step and the page calls it makes.
  struct Step {
    int select;
    std::vector<std::string> calls;
  } steps[] = {
      {0, {"class 0 ITEMSEL", "OnItemExpanding 0"}},
      {1, {"class 1 ITEMSEL", "class 0 ITEMNORMAL", "OnItemCollapsing 0", "OnItemExpanding 1"}},
      // Selecting the selected item again keeps it selected and unfolded.
      {1, {"class 1 ITEMSEL", "OnItemExpanding 1"}},
      {-1, {"class 1 ITEMNORMAL", "OnItemCollapsing 1"}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.select);
    resultList_.log.clear();
    resultList_.SetCurSel(step.select);
    EXPECT_EQ(resultList_.log, step.calls);
  }
  EXPECT_TRUE(logic_->searchIdle());  // the result list starts no search

  // The DB list: the pointer marks items other than the selected one (1).
  struct Pointer {
    bool over;
    int index;
    std::vector<std::string> calls;
  } pointers[] = {
      {true, 0, {"class 0 ITEMOVER"}},
      {false, 0, {"class 0 ITEMUP"}},
      {true, 1, {}},
      {false, 1, {}},
  };
  for (const Pointer& pointer : pointers) {
    dbList_.log.clear();
    pointer.over ? dbList_.pointerOver(pointer.index) : dbList_.pointerOut(pointer.index);
    EXPECT_EQ(dbList_.log, pointer.calls) << pointer.over << " " << pointer.index;
  }

  // Selecting the selected DB again searches it again.
  dbList_.log.clear();
  view_.holdWorkers();
  dbList_.SetCurSel(1);
  EXPECT_EQ(dbList_.log, (std::vector<std::string>{"class 1 ITEMSEL", "OnItemExpanding 1"}));
  EXPECT_FALSE(logic_->searchIdle());
  ASSERT_TRUE(settle());
}

TEST_F(MainDlgLogicTest, AHitShowsItsStoredSentenceWithApostropheCommaAndAccent) {
  const fs::path folder = root_.path() / "Texte" / "cafe";
  fs::create_directories(folder);
  // ISO-8859-1, as the sample documents are.
  writeFile(folder / "sperl.txt",
            "Gutenberg's invention of the printing press was shown at the Caf\xe9 Sperl, "
            "where the printers of the old town met every week.\n");
  buildDb(folder);
  start((folder / "sperl.txt").string());
  ASSERT_TRUE(settle());
  ASSERT_FALSE(resultList_.items.empty()) << resultList_.notice;
  // The recording view turns ISO-8859-1 into UTF-8, as a UTF-8 system does.
  EXPECT_NE(resultList_.items[0].find(">Gutenberg's invention of the printing press was shown "
                                      "at the Caf\xC3\xA9 Sperl, where the printers"),
            std::string::npos)
      << resultList_.items[0];
}

TEST_F(MainDlgLogicTest, ANewDbSelectedDuringASearchCallsItOffAndOnlyTheNewHitsArrive) {
  // A copy of the German document in the English folder, so both DBs have a hit for it.
  fs::copy_file(german_ / "fahrradreparatur.txt", english_ / "fahrrad-kopie.txt");
  buildDb(german_);
  buildDb(english_);
  // The first search, of the German DB that holds the document, is held before it runs.
  view_.holdWorkers();
  MainDlgLogic& logic = start((german_ / "fahrradreparatur.txt").string());
  ASSERT_EQ(view_.started, 1);
  ASSERT_EQ(logic.state().searchFolder, german_.string());

  // Selecting the English DB meanwhile starts its search at once, and the first is
  // called off. The first is let go and ends while the second is still held: the window
  // goes on waiting for the second.
  dbList_.SetCurSel(1);
  EXPECT_EQ(view_.started, 2);
  EXPECT_EQ(logic.state().searchFolder, english_.string());
  EXPECT_EQ(view_.dbName, makeDbName(english_.string()));
  view_.releaseWorker(0);
  ASSERT_TRUE(runUntil([&] { return view_.running == 1; }));
  view_.pump();
  logic.onSearchTimer();
  EXPECT_FALSE(logic.searchIdle());
  EXPECT_TRUE(view_.timerActive);
  EXPECT_TRUE(resultList_.items.empty());
  EXPECT_TRUE(resultList_.notice.empty());
  ASSERT_TRUE(settle());

  ASSERT_FALSE(resultList_.items.empty()) << resultList_.notice;
  EXPECT_NE(resultList_.items[0].find("fahrrad-kopie.txt"), std::string::npos);
  for (const std::string& item : resultList_.items) {
    EXPECT_NE(item.find(english_.string()), std::string::npos) << item;
    EXPECT_EQ(item.find(german_.string()), std::string::npos) << item;
  }
  EXPECT_TRUE(view_.messages.empty());
}

// A folder given is built as soon as its DB is listed; the message counts what the
// build did, and a rebuild takes the unchanged documents over.
TEST_F(MainDlgLogicTest, AFolderGivenIsBuiltAtOnceAndTheMessageCountsTheDocuments) {
  std::ofstream(german_ / "leer.txt").flush();  // no text: skipped
  // Documents changed while a build runs are read anew by the next one; these are old.
  // Files only: a folder's time cannot be set through the C++ library on Windows.
  for (const auto& entry : fs::recursive_directory_iterator(german_)) {
    if (entry.is_regular_file()) {
      fs::last_write_time(entry.path(), fs::file_time_type::clock::now() - std::chrono::hours(1));
    }
  }
  view_.holdWorkers();
  MainDlgLogic& logic = start(german_.string());
  ASSERT_EQ(dbList_.items.size(), 1u);  // the new DB, held in memory only
  // Filling the list selected the DB, which searches it, and started its build.
  EXPECT_EQ(view_.kinds, (std::vector<WorkerKind>{WorkerKind::kSearch, WorkerKind::kBuild}));
  EXPECT_FALSE(fs::exists(paths().cataloguePath));
  view_.progress.clear();
  ASSERT_TRUE(settle());
  EXPECT_TRUE(resultList_.notice.empty());  // no notice in index mode
  EXPECT_EQ(view_.caption, "Tessaly - Kinfold");
  EXPECT_EQ(view_.progressMaximum, kProgressRange);
  EXPECT_NE(std::find(view_.progress.begin(), view_.progress.end(), kProgressRange),
            view_.progress.end());
  const std::string indexBase = indexBaseOf(german_.string(), makeDbName(german_.string()));
  ASSERT_TRUE(fs::exists(indexBase));

  // The counts are the build's: every document of the tree but the empty one, none
  // reused, the empty one skipped; the message sends the user to no button or menu.
  ASSERT_EQ(view_.messages.size(), 1u);
  std::size_t records = 0;
  for (const std::string& folder : expandFolderTree(german_.string()).folders) {
    records += collectDocuments(folder).documents.size();
  }
  --records;  // leer.txt
  ASSERT_GT(records, 5u);
  EXPECT_EQ(view_.messages[0], builtMessage(int(records), 0, 1));
  EXPECT_EQ(view_.messages[0].rfind("DB erstellt.", 0), 0u);
  for (const char* pointer : {"Kontextmen", "finden", "Explorer"}) {
    EXPECT_EQ(view_.messages[0].find(pointer), std::string::npos) << pointer;
  }

  // The list shows the catalogue as the build wrote it, with the DB selected and dated.
  const Catalogue written = readCatalogue(paths().cataloguePath, paths().tempFolder);
  ASSERT_EQ(written.size(), 1u);
  EXPECT_FALSE(written[0].date.empty());
  ASSERT_EQ(dbList_.items.size(), 1u);
  EXPECT_EQ(dbList_.items[0], dbItemMarkup(written[0], paths().programFolder, kShownLabels));
  EXPECT_EQ(dbList_.GetCurSel(), 0);
  EXPECT_TRUE(view_.removeButtonEnabled);

  // The build button builds again: nothing changed, so every record is taken over.
  logic.onBuildDb();
  ASSERT_TRUE(settle());
  ASSERT_EQ(view_.messages.size(), 2u);
  EXPECT_EQ(view_.messages[1], builtMessage(int(records), int(records), 1));
  EXPECT_EQ(view_.progress.back(), 0);
}

TEST_F(MainDlgLogicTest, DamagedDbIsNotSearchedAndTheWindowSaysWhy) {
  buildDb(german_);
  const std::string name = makeDbName(german_.string());
  fs::remove(german_ / name / (name + ".vec"));
  start((german_ / "fahrradreparatur-kurz.txt").string());
  ASSERT_TRUE(settle());
  ASSERT_EQ(view_.messages.size(), 1u);
  EXPECT_EQ(view_.messages[0].rfind("Die DB kann nicht durchsucht werden:", 0), 0u)
      << view_.messages[0];
  EXPECT_NE(view_.messages[0].find(".vec is missing"), std::string::npos);
  EXPECT_TRUE(resultList_.items.empty());
  EXPECT_EQ(view_.progress.back(), 0);
}

TEST_F(MainDlgLogicTest, RemovingDbsRefillsTheListUntilNoneIsLeft) {
  buildDb(german_);
  buildDb(english_);
  view_.holdWorkers();
  MainDlgLogic& logic = start((english_ / "bicycle-repair.txt").string());
  EXPECT_TRUE(view_.removeButtonEnabled);
  // While a search runs nothing is removed, nor asked.
  logic.onRemoveDb();
  EXPECT_EQ(readCatalogue(paths().cataloguePath, paths().tempFolder).size(), 2u);
  EXPECT_TRUE(view_.questions.empty());
  ASSERT_TRUE(settle());

  // The user is asked first, naming the DB and its folder; "no" keeps it.
  view_.confirmAnswer = false;
  logic.onRemoveDb();
  ASSERT_EQ(view_.questions.size(), 1u);
  EXPECT_EQ(view_.questions[0], fillTextArgs(kConfirmRemoveText, {makeDbName(english_.string()),
                                                                   english_.string()}));
  EXPECT_EQ(readCatalogue(paths().cataloguePath, paths().tempFolder).size(), 2u);
  EXPECT_EQ(dbList_.items.size(), 2u);
  EXPECT_TRUE(logic.searchIdle());

  view_.confirmAnswer = true;
  view_.holdWorkers();
  logic.onRemoveDb();  // the English DB, selected
  EXPECT_EQ(view_.questions.size(), 2u);
  Catalogue left = readCatalogue(paths().cataloguePath, paths().tempFolder);
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left[0].link, german_.string());
  ASSERT_EQ(dbList_.items.size(), 1u);
  EXPECT_EQ(dbList_.GetCurSel(), 0);
  EXPECT_FALSE(logic.searchIdle());  // the remaining DB is searched
  ASSERT_TRUE(settle());
  EXPECT_TRUE(view_.quitCodes.empty());

  logic.onRemoveDb();
  EXPECT_TRUE(readCatalogue(paths().cataloguePath, paths().tempFolder).empty());
  EXPECT_EQ(view_.messages, std::vector<std::string>{kNoDbText});
  EXPECT_EQ(view_.quitCodes, std::vector<int>{0});
  EXPECT_TRUE(logic.closed());
}

TEST_F(MainDlgLogicTest, NoDbEndsWithCodeZeroUnlessStartedWithout) {
  start((english_ / "bicycle-repair.txt").string());
  EXPECT_EQ(view_.messages, std::vector<std::string>{kNoDbText});
  EXPECT_EQ(view_.quitCodes, std::vector<int>{0});
  EXPECT_FALSE(view_.timerActive);
}

TEST_F(MainDlgLogicTest, StartedWithoutDocumentChoosesAndComesBackWhenNoDbExists) {
  MainDlgLogic& logic = start("");
  EXPECT_TRUE(logic.choosing());
  EXPECT_TRUE(dbList_.items.empty());
  EXPECT_TRUE(view_.messages.empty());

  // Cancelled: still choosing, nothing changed.
  EXPECT_FALSE(logic.choose(ChoiceKind::kDocument));
  EXPECT_TRUE(logic.choosing());

  // A document, but no DB yet: the message, and back to the chooser.
  view_.chooserAnswer = (english_ / "bicycle-repair.txt").string();
  EXPECT_TRUE(logic.choose(ChoiceKind::kDocument));
  EXPECT_EQ(view_.messages, std::vector<std::string>{kNoDbText});
  EXPECT_TRUE(view_.quitCodes.empty());
  EXPECT_TRUE(logic.choosing());
  EXPECT_TRUE(view_.chooserShown);
  EXPECT_EQ(view_.pathField, "");
  EXPECT_EQ(view_.dbName, "");
  EXPECT_FALSE(view_.buildButtonEnabled);

  // A folder: its DB, ready to build.
  view_.chooserAnswer = german_.string();
  EXPECT_TRUE(logic.choose(ChoiceKind::kFolder));
  EXPECT_FALSE(logic.choosing());
  EXPECT_FALSE(view_.chooserShown);
  EXPECT_EQ(view_.asked, (std::vector<ChoiceKind>{ChoiceKind::kDocument, ChoiceKind::kDocument,
                                                   ChoiceKind::kFolder}));
  EXPECT_EQ(logic.state().mode, FinderMode::kIndex);
  EXPECT_EQ(view_.dbName, makeDbName(german_.string()));
  EXPECT_TRUE(view_.buildButtonEnabled);
  EXPECT_EQ(dbList_.items.size(), 1u);
  // Once started, the window keeps its folder.
  EXPECT_FALSE(logic.startWith(english_.string()));
  ASSERT_TRUE(settle());
}

TEST_F(MainDlgLogicTest, CancelledChooserClosesLikeTheCloseBox) {
  MainDlgLogic& logic = start("");
  logic.chooseOrClose(ChoiceKind::kFolder);
  EXPECT_EQ(view_.quitCodes, std::vector<int>{kIdCancel});
  EXPECT_TRUE(logic.closed());
}

TEST_F(MainDlgLogicTest, ClosingGivesItsCodeOnceAndIgnoresLaterEvents) {
  buildDb(english_);
  for (int code : {kIdQuit, kIdCancel}) {
    SCOPED_TRACE(code);
    view_.quitCodes.clear();
    MainDlgLogic& logic = start((english_ / "bicycle-repair.txt").string());
    ASSERT_TRUE(settle());
    dbList_.SetCurSel(0);  // a search runs when the window closes
    ASSERT_TRUE(view_.timerActive);
    logic.closeWith(code);
    logic.closeWith(kIdCancel);
    EXPECT_EQ(view_.quitCodes, std::vector<int>{code});
    EXPECT_FALSE(view_.timerActive);
    EXPECT_FALSE(logic.searchTimerActive());
    // A page reporting ready again fills nothing.
    dbList_.ResetContent();
    dbList_.becomeReady();
    EXPECT_TRUE(dbList_.items.empty());
    view_.joinWorkers();
    view_.pump();
  }
}

TEST_F(MainDlgLogicTest, WorkersFinishingAfterTheWindowIsGoneChangeNothing) {
  buildDb(german_);
  // Index mode: the DB list selects the DB, which starts a search and a build.
  start(german_.string());
  // The search may already be over (it is short); that it was started is what counts.
  ASSERT_EQ(view_.started, 2);
  logic_->onBuildDb();
  // The search reports idle after posting its last change, which the window has not
  // run yet when it goes.
  for (int waited = 0; !logic_->searchIdle() && waited < 12000; ++waited) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_TRUE(logic_->searchIdle());
  logic_.reset();
  view_.joinWorkers();
  const std::size_t shown = view_.progress.size();
  const std::string caption = view_.caption;
  view_.pump();
  EXPECT_EQ(view_.progress.size(), shown);
  EXPECT_EQ(view_.caption, caption);
  EXPECT_TRUE(view_.messages.empty());
}

// Started from the menu, the window lists the known DBs beside the chooser: one can be
// picked and removed, but nothing is searched before a document is given.
TEST_F(MainDlgLogicTest, StartedWithoutDocumentListsTheDbsAndRemovesOneWithoutSearching) {
  buildDb(german_);
  buildDb(english_);
  MainDlgLogic& logic = start("");
  EXPECT_TRUE(logic.choosing());
  ASSERT_EQ(dbList_.items.size(), 2u);
  EXPECT_EQ(dbList_.GetCurSel(), -1);
  EXPECT_FALSE(view_.removeButtonEnabled);  // nothing picked to remove
  EXPECT_TRUE(view_.messages.empty());

  dbList_.SetCurSel(1);
  EXPECT_TRUE(view_.removeButtonEnabled);
  EXPECT_EQ(view_.dbName, makeDbName(english_.string()));
  EXPECT_EQ(view_.started, 0);  // no search without a document
  EXPECT_FALSE(view_.timerActive);

  logic.onRemoveDb();
  ASSERT_EQ(view_.questions.size(), 1u);
  const Catalogue left = readCatalogue(paths().cataloguePath, paths().tempFolder);
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left[0].link, german_.string());
  ASSERT_EQ(dbList_.items.size(), 1u);
  EXPECT_EQ(dbList_.GetCurSel(), -1);
  EXPECT_FALSE(view_.removeButtonEnabled);
  EXPECT_TRUE(logic.choosing());
  EXPECT_TRUE(view_.quitCodes.empty());

  // A document chosen now is searched in the DB that is left.
  view_.chooserAnswer = (german_ / "fahrradreparatur.txt").string();
  ASSERT_TRUE(logic.choose(ChoiceKind::kDocument));
  ASSERT_EQ(dbList_.items.size(), 1u);
  EXPECT_EQ(dbList_.GetCurSel(), 0);
  ASSERT_TRUE(settle());
  EXPECT_FALSE(resultList_.items.empty());
}

// A document search that cannot give hits tells why in place of "no similar documents";
// the cause names the document, the folder or the index concerned.
TEST_F(MainDlgLogicTest, ASearchThatCannotRunNamesItsCause) {
  const std::string name = makeDbName(german_.string());
  const fs::path gone = root_.path() / "Texte" / "weg";
  fs::create_directories(gone);
  fs::copy(german_ / "rezept-apfelkuchen.txt", gone / "rezept-apfelkuchen.txt");
  std::ofstream(german_ / "leer.txt").flush();
  std::ofstream(german_ / "foto.jpg") << "not a text";
  struct Case {
    const char* what;
    std::function<void()> prepare;  // the catalogue and files of the case
    std::string document;
    std::string notice;
  } cases[] = {
      {"missing document", [&] { buildDb(german_); }, (german_ / "fehlt.txt").string(),
       fillTextArgs(kDocumentMissingText, {(german_ / "fehlt.txt").string()})},
      {"type not read", [&] { buildDb(german_); }, (german_ / "foto.jpg").string(),
       fillTextArgs(kDocumentTypeNotReadText, {(german_ / "foto.jpg").string(), documentPatterns()})},
      {"document without text", [&] { buildDb(german_); }, (german_ / "leer.txt").string(), ""},
      {"folder of the DB deleted",
       [&] {
         buildDb(gone);
         fs::remove_all(gone);
       },
       (german_ / "fahrradreparatur.txt").string(),
       fillTextArgs(kDbFolderGoneText, {makeDbName(gone.string()), gone.string()})},
      {"DB never built",
       [&] {
         Catalogue one{{"01.01.2001 00:00:00", name, german_.string(), ""}};
         ASSERT_TRUE(writeCatalogue(one, paths().cataloguePath));
       },
       (german_ / "fahrradreparatur.txt").string(),
       fillTextArgs(kDbNotBuiltText, {name, indexBaseOf(german_.string(), name)})},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(paths().cataloguePath);
    fs::remove_all(german_ / name);
    c.prepare();
    view_.messages.clear();
    start(c.document);
    ASSERT_TRUE(settle());
    EXPECT_TRUE(resultList_.items.empty());
    EXPECT_TRUE(view_.messages.empty());
    EXPECT_NE(resultList_.notice, kNoHitsText);
    if (c.notice.empty()) {
      // The cause is the text extraction's own words after the document's path.
      const std::string start = fillTextArgs(kDocumentNotComparedText, {c.document, ""});
      EXPECT_EQ(resultList_.notice.rfind(start.substr(0, start.size() - 1), 0), 0u)
          << resultList_.notice;
      EXPECT_GT(resultList_.notice.size(), start.size() + 5) << resultList_.notice;
    } else {
      EXPECT_EQ(resultList_.notice, c.notice);
    }
    EXPECT_EQ(view_.progress.back(), 0);
  }
}

// Closing while a build runs stops it: the window waits for its worker, the old DB and
// the catalogue stay as they were, and only then does the window quit.
TEST_F(MainDlgLogicTest, ClosingDuringABuildStopsItAndQuitsWhenItHasEnded) {
  buildDb(german_);
  const std::string name = makeDbName(german_.string());
  const fs::path indexFolder = german_ / name;
  std::map<std::string, std::uintmax_t> before;
  for (const auto& file : fs::directory_iterator(indexFolder)) {
    before[file.path().filename().string()] = fs::file_size(file.path());
  }
  const auto written = fs::last_write_time(indexFolder / name);
  fs::copy(english_ / "school-report.txt", german_ / "neu.txt");  // something to build

  view_.holdWorkers();
  MainDlgLogic& logic = start(german_.string());
  ASSERT_EQ(view_.kinds.back(), WorkerKind::kBuild);
  logic.closeWith(kIdCancel);
  EXPECT_TRUE(view_.quitCodes.empty());  // not before the build has ended
  EXPECT_TRUE(logic.stopping());
  EXPECT_TRUE(logic.closed());
  EXPECT_EQ(view_.caption, kStoppingBuildCaption);
  logic.closeWith(kIdQuit);  // a second close changes nothing
  ASSERT_TRUE(settle());
  EXPECT_EQ(view_.quitCodes, std::vector<int>{kIdCancel});
  EXPECT_FALSE(logic.stopping());
  EXPECT_TRUE(view_.messages.empty());

  std::map<std::string, std::uintmax_t> after;
  for (const auto& file : fs::directory_iterator(indexFolder)) {
    after[file.path().filename().string()] = fs::file_size(file.path());
  }
  EXPECT_EQ(after, before);  // no staging file left, no index file changed
  EXPECT_EQ(fs::last_write_time(indexFolder / name), written);
  const Catalogue catalogue = readCatalogue(paths().cataloguePath, paths().tempFolder);
  ASSERT_EQ(catalogue.size(), 1u);
  EXPECT_EQ(catalogue[0].date, "01.01.2001 00:00:00");
}

}  // namespace
}  // namespace tessaly
