// SPDX-License-Identifier: GPL-3.0-or-later
// The finder window end to end, offscreen: index mode with a build, find mode against a
// catalogue of two DBs, the threshold, selection while a search runs, the no-DB message,
// the exit codes of closing, and closing while a worker runs.
#include "finder/gui/maindlg.h"

#include <QComboBox>
#include <QApplication>
#include <QDir>
#include <QFontInfo>
#include <QFile>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QDropEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QTest>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "dbservices/catalogue.h"
#include "dbservices/catalogueedit.h"
#include "dbservices/dbname.h"
#include "finder/gui/testsupport/guisupport.h"
#include "finder/gui/windowtexts.h"
#include "finder/gui/workerthreads.h"

using namespace tessaly;
using tessaly::testing::evaluateNow;
using tessaly::testing::kPageTimeoutMs;
namespace fs = std::filesystem;

namespace {

constexpr int kWorkTimeoutMs = 120000;

void copyTree(const fs::path& from, const fs::path& to) {
  fs::create_directories(to);
  fs::copy(from, to, fs::copy_options::recursive);
}

std::string samples(const std::string& language) {
  return std::string(TESSALY_SOURCE_DIR) + "/samples/docs/" + language;
}

// Texts of the result list's items: the visible line and the labels of the detail rows.
QString itemTexts(HtmlListBox& list) {
  return evaluateNow(list, "Array.from(document.getElementById('inner').children).map(function(e){"
                           "return e.children[1].textContent + '|' + Array.from("
                           "e.querySelectorAll('FONT')).map(f => f.textContent).join('');"
                           "}).join('\\n')")
      .toString();
}

}  // namespace

class MainDlgTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<QTemporaryDir> root_;
  std::vector<QString> messages_;
  std::vector<int> quitCodes_;
  std::unique_ptr<MainDlg> dlg_;
  // What the file dialogs answer ("" = cancelled) and which ones were asked for.
  QString chosen_;
  std::vector<ChoiceKind> asked_;
  std::vector<QWidget*> askedOver_;  // the window each dialog was opened over
  // The questions asked (filled in) and the answer every one gets.
  std::vector<QString> questions_;
  bool confirmAnswer_ = true;
  bool realConfirm_ = false;  // the window's own question box instead of the recording
  // While holding, workers wait here instead of starting, so a test can look at the
  // window while a search or a build is known to run; releaseWorkers starts them.
  bool holdSearches_ = false;
  bool holdBuilds_ = false;
  std::vector<std::pair<WorkerKind, std::function<void()>>> heldWorkers_;

  void releaseWorkers() {
    holdSearches_ = false;
    holdBuilds_ = false;
    for (auto& held : heldWorkers_) tessaly::startWorker(std::move(held.second));
    heldWorkers_.clear();
  }

  std::string rootPath() const { return root_->path().toStdString(); }
  FinderPaths paths() const { return deriveFinderPaths(rootPath()); }

  MainDlg& start(const std::vector<std::string>& arguments) {
    MainDlgHooks hooks;
    hooks.showMessage = [this](QWidget*, const QString& caption, const QString& text) {
      QCOMPARE(caption, QString("Tessaly Kinfold"));
      messages_.push_back(text);
    };
    hooks.quit = [this](int code) { quitCodes_.push_back(code); };
    if (!realConfirm_) hooks.confirm = [this](QWidget*, const QString& caption, const QString& text) {
      [&] { QCOMPARE(caption, QString("Tessaly Kinfold")); }();
      questions_.push_back(text);
      return confirmAnswer_;
    };
    hooks.startWorker = [this](WorkerKind kind, std::function<void()> work) {
      if (kind == WorkerKind::kSearch ? holdSearches_ : holdBuilds_) {
        heldWorkers_.emplace_back(kind, std::move(work));
      } else {
        tessaly::startWorker(std::move(work));
      }
    };
    hooks.openLink = [](const QUrl&) {};
    hooks.chooseFolder = [this](QWidget* parent) {
      asked_.push_back(ChoiceKind::kFolder);
      askedOver_.push_back(parent);
      return chosen_;
    };
    hooks.chooseDocument = [this](QWidget* parent) {
      asked_.push_back(ChoiceKind::kDocument);
      askedOver_.push_back(parent);
      return chosen_;
    };
    dlg_ = std::make_unique<MainDlg>(hooks);
    dlg_->initFromCommandLine(parseFinderArguments(arguments));
    dlg_->show();
    return *dlg_;
  }

  // Builds the DB of `folder` the way the window's worker does, adding it to the
  // catalogue file.
  void buildDb(const std::string& folder) {
    FinderPaths p = paths();
    IndexJob job;
    job.buildFolder = folder;
    job.dbName = makeDbName(folder);
    job.documentPath = folder;
    job.programFolder = p.programFolder + "/";
    job.paths = p;
    job.entry = DbRecord{"", job.dbName, folder, ""};
    IndexObserver quiet;
    IndexOutcome outcome = runIndexWorker(job, "01.01.2001 00:00:00", quiet);
    QCOMPARE(int(outcome.status), int(IndexStatus::kBuilt));
  }

  // Copies the German and the English samples below the root and builds a DB of each;
  // returns the two folders.
  std::pair<std::string, std::string> buildSampleDbs() {
    std::string german = rootPath() + "/Texte/de";
    std::string english = rootPath() + "/Texte/en";
    copyTree(samples("de"), german);
    copyTree(samples("en"), english);
    buildDb(german);
    buildDb(english);
    return {german, english};
  }

  bool searchDone() const {
    return dlg_->searchIdle() && !dlg_->searchTimerActive() && runningWorkers() == 0;
  }

  // The index files of the DB of `folder`: name and size of each.
  static std::map<std::string, std::uintmax_t> indexFiles(const std::string& folder) {
    std::map<std::string, std::uintmax_t> files;
    for (const auto& file : fs::directory_iterator(folder + "/" + makeDbName(folder))) {
      files[file.path().filename().string()] = fs::file_size(file.path());
    }
    return files;
  }

 private slots:
  void init() {
    root_ = std::make_unique<QTemporaryDir>();
    QVERIFY(root_->isValid());
    QDir(root_->path()).mkpath("DeskLore");
    QDir(root_->path()).mkpath("tmp");
    // The list icons, as installed in the program folder.
    for (const char* image : {"folder.gif", "file.gif"}) {
      QFile::copy(QString(TESSALY_SOURCE_DIR) + "/finder/gui/images/" + image,
                  root_->path() + "/DeskLore/" + image);
    }
    messages_.clear();
    quitCodes_.clear();
    chosen_.clear();
    asked_.clear();
    askedOver_.clear();
    questions_.clear();
    confirmAnswer_ = true;
    realConfirm_ = false;
    holdSearches_ = false;
    holdBuilds_ = false;
    heldWorkers_.clear();
  }
  void cleanup() {
    // No worker may outlive the folders it works in.
    releaseWorkers();
    QTRY_VERIFY_WITH_TIMEOUT(runningWorkers() == 0, kWorkTimeoutMs);
    dlg_.reset();
    root_.reset();
  }

  // The document chooser offers the types the finder reads and nothing else: a file
  // of another type, or "all files", would only find nothing.
  void documentChooserOffersOnlyReadTypes() {
    std::unique_ptr<QFileDialog> chooser(newDocumentChooser(nullptr));
    QCOMPARE(chooser->fileMode(), QFileDialog::ExistingFile);
    const QStringList filters = chooser->nameFilters();
    QCOMPARE(filters.size(), 1);
    QVERIFY2(filters[0].startsWith("Dokumente ("), qPrintable(filters[0]));
    const QStringList patterns = filters[0].section('(', 1).chopped(1).split(' ');
    QVERIFY(!patterns.contains("*"));
    struct { const char* name; bool offered; } files[] = {
        {"bericht.txt", true}, {"seite.html", true}, {"vortrag.pdf", true}, {"brief.doc", true},
        {"quelle.cpp", true}, {"tabelle.xls", true}, {"bild.jpg", false}, {"archiv.zip", false},
        {"README", false}};
    for (const auto& file : files) {
      const bool matched = QDir::match(patterns.join(' '), file.name);
      QVERIFY2(matched == file.offered, file.name);
    }
  }

  void noDbShowsTheMessageAndEnds() {
    std::string document = rootPath() + "/some.txt";
    MainDlg& dlg = start({"-x" + document, "-t" + rootPath()});
    QTRY_VERIFY_WITH_TIMEOUT(!quitCodes_.empty(), kPageTimeoutMs);
    QCOMPARE(quitCodes_, std::vector<int>{0});
    QCOMPARE(messages_.size(), size_t(1));
    QCOMPARE(messages_[0], QString::fromUtf8(kNoDbText));
    // On Linux the message names the file manager's action and this window's button.
    QVERIFY(messages_[0].startsWith("Keine Datenbank angelegt!\n\nBitte legen Sie zuerst mit "
                                    "\"Tessaly KinIndex\" eine Datenbank an\nTessaly KinIndex "
                                    "wird im Dateimanager"));
    QVERIFY(messages_[0].contains(QString::fromUtf8("\"Ordner indizieren…\"")));
    QVERIFY(!dlg.choosing());
    QVERIFY(!dlg.isVisible());
    QVERIFY(!QFile::exists(QString::fromStdString(paths().cataloguePath)));
  }

  // Started without -x (from the menu): the chooser covers the empty result list; a
  // cancelled dialog changes nothing, a chosen folder goes on as -x<folder> would.
  void startedWithoutADocumentOffersToChoose() {
    std::string folder = rootPath() + "/Texte/Sammlung";
    copyTree(samples("de"), folder);
    MainDlg& dlg = start({"-t" + rootPath()});
    QVERIFY(dlg.choosing());
    QTRY_VERIFY_WITH_TIMEOUT(dlg.dbList().isReady() && dlg.resultList().isReady(),
                             kPageTimeoutMs);
    QTest::qWait(100);
    QVERIFY(dlg.chooserPanel()->isVisible());
    QVERIFY(messages_.empty() && quitCodes_.empty());
    QVERIFY(dlg.isVisible());
    QVERIFY(!dlg.control(kIdBuildDb)->isEnabled());
    QCOMPARE(dlg.dbList().GetCount(), 0);
    dlg.grab().save(QString(TESSALY_BINARY_DIR) + "/finder-start.png");

    auto* chooseFolder = dlg.chooserPanel()->findChild<QPushButton*>("chooseFolder");
    chooseFolder->click();  // cancelled
    QCOMPARE(asked_, std::vector<ChoiceKind>{ChoiceKind::kFolder});
    QCOMPARE(askedOver_, std::vector<QWidget*>{&dlg});
    QVERIFY(dlg.choosing() && dlg.chooserPanel()->isVisible());
    QVERIFY(quitCodes_.empty());

    chosen_ = QString::fromStdString(folder);
    chooseFolder->click();
    QVERIFY(!dlg.choosing());
    QVERIFY(!dlg.chooserPanel()->isVisible());
    QCOMPARE(dlg.state().mode, FinderMode::kIndex);
    QCOMPARE(static_cast<QLineEdit*>(dlg.control(kIdPathField))->text(), chosen_);
    QCOMPARE(static_cast<QLineEdit*>(dlg.control(kIdDbName))->text(), QString("Texte_Sammlung_mdx"));
    QVERIFY(dlg.control(kIdBuildDb)->isEnabled());
    QTRY_VERIFY_WITH_TIMEOUT(dlg.dbList().GetCount() == 1 && dlg.dbList().GetCurSel() == 0,
                             kPageTimeoutMs);
    QTRY_VERIFY_WITH_TIMEOUT(searchDone(), kWorkTimeoutMs);
    // The choice is made once: a second one is refused.
    QVERIFY(!dlg.choose(ChoiceKind::kDocument));
    QCOMPARE(asked_.size(), size_t(2));

    // The chosen folder is built at once, and the message counts what was read.
    QTRY_VERIFY_WITH_TIMEOUT(!messages_.empty(), kWorkTimeoutMs);
    QCOMPARE(messages_.size(), size_t(1));
    QVERIFY2(QRegularExpression(QString::fromUtf8(
                 "^DB erstellt\\.\n\n[1-9][0-9]* Dokumente aufgenommen, davon 0 unverändert "
                 "übernommen; 0 übersprungen\\.$")).match(messages_[0]).hasMatch(),
             qPrintable(messages_[0]));
    FinderPaths p = paths();
    Catalogue written = readCatalogue(p.cataloguePath, p.tempFolder);
    QCOMPARE(written.size(), size_t(1));
    QCOMPARE(written[0].link, folder);
  }

  // Started from the menu with DBs in the catalogue: they are listed beside the chooser,
  // "DB löschen" waits for one to be picked, and nothing is searched.
  void startedWithoutADocumentListsTheKnownDbs() {
    auto [german, english] = buildSampleDbs();
    MainDlg& dlg = start({"-t" + rootPath()});
    QVERIFY(dlg.choosing());
    QVERIFY(!dlg.control(kIdRemoveDb)->isEnabled());
    QTRY_VERIFY_WITH_TIMEOUT(dlg.dbList().GetCount() == 2, kPageTimeoutMs);
    QCOMPARE(dlg.dbList().GetCurSel(), -1);
    QVERIFY(!dlg.control(kIdRemoveDb)->isEnabled());
    QVERIFY(dlg.chooserPanel()->isVisible());

    dlg.dbList().SetCurSel(1);
    QVERIFY(dlg.control(kIdRemoveDb)->isEnabled());
    QCOMPARE(static_cast<QLineEdit*>(dlg.control(kIdDbName))->text(),
             QString::fromStdString(makeDbName(english)));
    QVERIFY(!dlg.searchTimerActive());
    QCOMPARE(runningWorkers(), 0);
    QVERIFY(messages_.empty());
  }

  // --pick-folder and --pick-document: a cancelled dialog ends the program as the close
  // box would; a document without any DB tells so and, the window having been opened
  // without one, offers the choice again.
  void chooserStartsEndOnCancelAndReturnWithoutDb() {
    MainDlg& dlg = start({"-t" + rootPath()});
    dlg.chooseOrClose(ChoiceKind::kDocument);
    QCOMPARE(asked_, std::vector<ChoiceKind>{ChoiceKind::kDocument});
    QCOMPARE(quitCodes_, std::vector<int>{kIdCancel});
    QVERIFY(!dlg.isVisible());

    quitCodes_.clear();
    asked_.clear();
    MainDlg& again = start({"-t" + rootPath()});
    QTRY_VERIFY_WITH_TIMEOUT(again.dbList().isReady(), kPageTimeoutMs);
    std::string document = rootPath() + "/note.txt";
    std::ofstream(document) << "Ein kurzer Text.";
    chosen_ = QString::fromStdString(document);
    again.chooseOrClose(ChoiceKind::kDocument);
    QCOMPARE(messages_, std::vector<QString>{QString::fromUtf8(kNoDbText)});
    QVERIFY(quitCodes_.empty());
    QVERIFY(again.choosing() && again.chooserPanel()->isVisible());
    QCOMPARE(static_cast<QLineEdit*>(again.control(kIdPathField))->text(), QString());
    QVERIFY(!QFile::exists(QString::fromStdString(paths().cataloguePath)));
  }

  // Local files dropped onto the window start the run; other addresses, missing files
  // and drops after the start are refused. The panes leave drops to the window.
  void dropsOfLocalFilesStartTheRun_data() {
    QTest::addColumn<QString>("what");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("folder") << "folder" << true;
    QTest::newRow("document") << "document" << true;
    QTest::newRow("web address") << "http" << false;
    QTest::newRow("missing file") << "missing" << false;
  }
  void dropsOfLocalFilesStartTheRun() {
    QFETCH(QString, what);
    QFETCH(bool, accepted);
    std::string german = rootPath() + "/Texte/de";
    copyTree(samples("de"), german);
    buildDb(german);
    MainDlg& dlg = start({"-t" + rootPath()});
    QTRY_VERIFY_WITH_TIMEOUT(dlg.dbList().isReady() && dlg.resultList().isReady(), kPageTimeoutMs);
    QVERIFY(dlg.acceptDrops());
    QTRY_VERIFY_WITH_TIMEOUT(testing::inputWidget(dlg.dbList()) != dlg.dbList().view(),
                             kPageTimeoutMs);
    QVERIFY(!testing::inputWidget(dlg.dbList())->acceptDrops());
    QVERIFY(!dlg.dbList().view()->acceptDrops());

    QUrl url;
    if (what == "folder") url = QUrl::fromLocalFile(QString::fromStdString(german));
    if (what == "document") url = QUrl::fromLocalFile(QString::fromStdString(german + "/fahrradreparatur-kurz.txt"));
    if (what == "http") url = QUrl("http://example.org/a.txt");
    if (what == "missing") url = QUrl::fromLocalFile(root_->path() + "/gone.txt");
    QMimeData data;
    data.setUrls({url});
    QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&dlg, &enter);
    QCOMPARE(enter.isAccepted(), accepted);
    QDropEvent drop(QPointF(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&dlg, &drop);
    QCOMPARE(drop.isAccepted(), accepted);
    QCOMPARE(dlg.choosing(), !accepted);
    if (!accepted) {
      // Still choosing: the known DB is listed, but nothing is selected or searched.
      QTRY_VERIFY_WITH_TIMEOUT(dlg.dbList().GetCount() == 1, kPageTimeoutMs);
      QCOMPARE(dlg.dbList().GetCurSel(), -1);
      QVERIFY(!dlg.searchTimerActive());
      return;
    }
    QCOMPARE(dlg.state().mode, what == "folder" ? FinderMode::kIndex : FinderMode::kFind);
    QCOMPARE(static_cast<QLineEdit*>(dlg.control(kIdPathField))->text(), url.toLocalFile());
    QTRY_VERIFY_WITH_TIMEOUT(dlg.dbList().GetCount() == 1, kPageTimeoutMs);
    QCOMPARE(dlg.state().selectedDbName, makeDbName(german));
    QTRY_VERIFY_WITH_TIMEOUT(searchDone(), kWorkTimeoutMs);
    if (what == "document") QVERIFY(dlg.resultList().GetCount() > 0);

    // Once started, the window keeps its folder or document.
    QDragEnterEvent later(QPoint(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&dlg, &later);
    QVERIFY(!later.isAccepted());
  }

  // A document search without hits says so below the empty list; the next search
  // clears the line.
  void aSearchWithoutHitsSaysSo() {
    auto [german, english] = buildSampleDbs();
    std::string document = english + "/" +
        fs::directory_iterator(english)->path().filename().string();
    MainDlg& dlg = start({"-x" + document, "-t" + rootPath()});
    QTRY_VERIFY_WITH_TIMEOUT(dlg.dbList().GetCount() == 2, kPageTimeoutMs);
    QCOMPARE(dlg.dbList().GetCurSel(), 1);  // the English DB, which holds the document
    QTRY_VERIFY_WITH_TIMEOUT(searchDone(), kWorkTimeoutMs);
    auto* threshold = static_cast<QComboBox*>(dlg.control(kIdThreshold));
    threshold->setCurrentIndex(0);  // 100%: the document itself, nothing else
    QTRY_VERIFY_WITH_TIMEOUT(searchDone(), kWorkTimeoutMs);
    QVERIFY(dlg.resultList().GetCount() > 0);
    const char* notice = "(function(){var n=document.getElementById('notice');"
                         "return n.textContent+'|'+(n.offsetHeight>0);})()";
    QCOMPARE(evaluateNow(dlg.resultList(), notice).toString(), QString("|false"));

    dlg.dbList().SetCurSel(0);  // nothing of the German DB is that close
    QTRY_VERIFY_WITH_TIMEOUT(searchDone(), kWorkTimeoutMs);
    QCOMPARE(dlg.resultList().GetCount(), 0);
    QCOMPARE(evaluateNow(dlg.resultList(), notice).toString(),
             QString::fromUtf8("Keine ähnlichen Dokumente gefunden.|true"));
    QTest::qWait(100);
    dlg.grab().save(QString(TESSALY_BINARY_DIR) + "/finder-nohits.png");

    dlg.dbList().SetCurSel(1);  // the next search clears the line and shows its hits
    QTRY_VERIFY_WITH_TIMEOUT(searchDone(), kWorkTimeoutMs);
    QVERIFY(dlg.resultList().GetCount() > 0);
    QCOMPARE(evaluateNow(dlg.resultList(), notice).toString(), QString("|false"));
  }

  // Return never ends the window, wherever it is pressed: once the window has seen the
  // key, it is still open; Escape then closes it.
  void closingGivesTheExitCodes_data() {
    QTest::addColumn<int>("how");
    QTest::addColumn<int>("code");
    QTest::newRow("Beenden button") << 1 << 1;
    QTest::newRow("Escape") << 2 << 2;
    QTest::newRow("close box") << 3 << 2;
    QTest::newRow("Return in the DB name field") << 4 << 2;
    QTest::newRow("Return in the path field") << 5 << 2;
    QTest::newRow("Return in the DB list") << 6 << 2;
  }
  void closingGivesTheExitCodes() {
    QFETCH(int, how);
    QFETCH(int, code);
    std::string folder = rootPath() + "/docs";
    fs::create_directories(folder);
    MainDlg& dlg = start({"-x" + folder, "-t" + rootPath()});
    QTRY_VERIFY_WITH_TIMEOUT(dlg.dbList().GetCount() == 1, kPageTimeoutMs);
    // Counts the Return presses that reach the window itself, before it handles them.
    struct ReturnSeen : QObject {
      int count = 0;
      bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent*>(event)->key() == Qt::Key_Return) {
          ++count;
        }
        return false;
      }
    } seen;
    dlg.installEventFilter(&seen);
    auto pressReturn = [&](QWidget* widget) {
      widget->setFocus();
      QTest::keyClick(widget, Qt::Key_Return);
      // The page hands keys it does not use back to the window later.
      QTRY_COMPARE_WITH_TIMEOUT(seen.count, 1, kPageTimeoutMs);
      QVERIFY(quitCodes_.empty());
      QVERIFY(dlg.isVisible());
      QTest::keyClick(&dlg, Qt::Key_Escape);
    };
    switch (how) {
      case 1: static_cast<QPushButton*>(dlg.control(kIdQuit))->click(); break;
      case 2: QTest::keyClick(&dlg, Qt::Key_Escape); break;
      case 3: dlg.close(); break;
      case 4: pressReturn(dlg.control(kIdDbName)); break;
      case 5: pressReturn(dlg.control(kIdPathField)); break;
      default:
        dlg.activateWindow();
        pressReturn(testing::inputWidget(dlg.dbList()));
        break;
    }
    QTRY_COMPARE_WITH_TIMEOUT(quitCodes_, std::vector<int>{code}, kPageTimeoutMs);
    QVERIFY(!dlg.isVisible());
    dlg.removeEventFilter(&seen);
  }

  void indexModeShowsTheNewDbAndBuildsIt() {
    std::string folder = rootPath() + "/Texte/Sammlung";
    copyTree(samples("de"), folder);
    // A catalogue that knows another DB and this folder twice, once in other letter
    // case: the later entry is the one selected and rebuilt.
    FinderPaths p = paths();
    Catalogue seeded{{"02.02.2002 02:02:02", "Other_mdx", "/elsewhere", ""},
                     {"03.03.2003 03:03:03", "Sammlung_old_mdx", rootPath() + "/TEXTE/Sammlung", ""},
                     {"01.01.2001 00:00:00", makeDbName(folder), folder, ""}};
    QVERIFY(writeCatalogue(seeded, p.cataloguePath));

    holdBuilds_ = true;  // the list is looked at before the build changes it
    MainDlg& dlg = start({"-x" + folder, "-t" + rootPath()});
    auto* build = static_cast<QPushButton*>(dlg.control(kIdBuildDb));
    auto* name = static_cast<QLineEdit*>(dlg.control(kIdDbName));
    QCOMPARE(dlg.windowTitle(), QString("Tessaly - Kinfold"));
    QCOMPARE(build->text(), QString("DB erstellen"));
    QVERIFY(build->isEnabled());
    QCOMPARE(name->text(), QString("Texte_Sammlung_mdx"));
    QVERIFY(name->isReadOnly());
    QCOMPARE(static_cast<QLineEdit*>(dlg.control(kIdPathField))->text(), QString::fromStdString(folder));
    QCOMPARE(static_cast<QComboBox*>(dlg.control(kIdThreshold))->currentText(), QString("60%"));

    // Filled from the catalogue; the matching later entry is selected and unfolded, and
    // the search against the folder itself finds nothing.
    QTRY_VERIFY_WITH_TIMEOUT(dlg.dbList().GetCount() == 3, kPageTimeoutMs);
    QCOMPARE(dlg.dbList().GetCurSel(), 2);
    QTRY_VERIFY_WITH_TIMEOUT(searchDone(), kWorkTimeoutMs);
    QCOMPARE(dlg.resultList().GetCount(), 0);
    // The search of the folder itself is no search for similar documents: no notice.
    QCOMPARE(evaluateNow(dlg.resultList(), "document.getElementById('notice').textContent")
                 .toString(),
             QString(""));
    QString selected = evaluateNow(dlg.dbList(),
        "var i=document.getElementById('inner').children[2];"
        "i.className+'|'+i.children[2].style.display+'|'+i.children[2].innerText").toString();
    QVERIFY2(selected.startsWith("ITEMSEL|block|Ordner\t" + QString::fromStdString(rootPath()) +
                                 "/Texte/Sammlung\nDatum\t01.01.2001 00:00:00"),
             qPrintable(selected));
    QCOMPARE(evaluateNow(dlg.dbList(), "document.getElementById('inner').children[0].className")
                 .toString(),
             QString("ITEMUP"));

    // Hovering over the selected item keeps its class; over another one it changes.
    dlg.dbList().externalCall("OnMouseOver", "2");
    dlg.dbList().externalCall("OnMouseOver", "0");
    QCOMPARE(evaluateNow(dlg.dbList(), "Array.from(document.getElementById('inner').children)"
                                       ".map(e => e.className).join(',')").toString(),
             QString("ITEMOVER,ITEMUP,ITEMSEL"));

    // The folder given was sent to be built when the list was filled.
    QCOMPARE(heldWorkers_.size(), size_t(1));
    QCOMPARE(heldWorkers_[0].first, WorkerKind::kBuild);
    releaseWorkers();
    QTRY_VERIFY_WITH_TIMEOUT(!messages_.empty(), kWorkTimeoutMs);
    QCOMPARE(messages_.size(), size_t(1));
    QVERIFY2(messages_[0].startsWith(QString::fromUtf8("DB erstellt.\n\n")) &&
                 messages_[0].endsWith(QString::fromUtf8(" übersprungen.")) &&
                 !messages_[0].contains(QString::fromUtf8("Kontextmenü")),
             qPrintable(messages_[0]));
    QCOMPARE(dlg.windowTitle(), QString("Tessaly - Kinfold"));
    QCOMPARE(static_cast<QLineEdit*>(dlg.control(kIdPathField))->text(), QString::fromStdString(folder));

    // The selected entry got a new date; the others kept theirs, in file and window.
    Catalogue written = readCatalogue(p.cataloguePath, p.tempFolder);
    QCOMPARE(written.size(), size_t(3));
    QCOMPARE(written[0].date, std::string("02.02.2002 02:02:02"));
    QCOMPARE(written[1].date, std::string("03.03.2003 03:03:03"));
    QVERIFY(written[2].date != "01.01.2001 00:00:00");
    QCOMPARE(written[2].date.substr(6, 2), std::string("20"));
    QCOMPARE(dlg.state().catalogue[2].date, written[2].date);
    QVERIFY(fs::file_size(folder + "/" + makeDbName(folder) + "/" + makeDbName(folder)) > 0);

    // After the message the built DB is selected again, unfolded, with its new date.
    QTRY_VERIFY_WITH_TIMEOUT(searchDone() && dlg.dbList().GetCurSel() == 2, kWorkTimeoutMs);
    QString after = evaluateNow(dlg.dbList(),
        "var i=document.getElementById('inner').children[2];"
        "i.className+'|'+i.children[2].style.display+'|'+i.children[2].innerText").toString();
    QVERIFY2(after.startsWith("ITEMSEL|block|") &&
                 after.endsWith(QString::fromStdString(written[2].date)),
             qPrintable(after));
    QCOMPARE(static_cast<QProgressBar*>(dlg.control(kIdProgress))->value(), 0);
  }

  void aFailedBuildAndADamagedDbNameTheirCause() {
    // A file where the index folder belongs: the build cannot write its index.
    std::string folder = rootPath() + "/Texte/Sammlung";
    copyTree(samples("de"), folder);
    std::ofstream(folder + "/" + makeDbName(folder)) << "in the way";
    MainDlg& dlg = start({"-x" + folder, "-t" + rootPath()});
    QTRY_VERIFY_WITH_TIMEOUT(dlg.dbList().GetCount() == 1, kPageTimeoutMs);
    // The build the folder started at once has failed when no worker runs any more.
    QTRY_VERIFY_WITH_TIMEOUT(searchDone(), kWorkTimeoutMs);
    const QString failure = QString::fromUtf8(
        "Die DB wurde nicht erstellt. An der Stelle des Ordners steht eine Datei.");
    QVERIFY2(std::count_if(messages_.begin(), messages_.end(),
                           [&](const QString& m) { return m.startsWith(failure); }) == 1,
             qPrintable(QStringList(messages_.begin(), messages_.end()).join("\n--\n")));
    QVERIFY(!fs::exists(paths().cataloguePath));  // the catalogue was not written

    // A DB whose weights file is gone is not searched; the window says why.
    std::string german = rootPath() + "/Texte/de";
    copyTree(samples("de"), german);
    buildDb(german);
    fs::remove(german + "/" + makeDbName(german) + "/" + makeDbName(german) + ".vec");
    messages_.clear();
    dlg_.reset();
    MainDlg& finder = start({"-x" + german + "/fahrradreparatur-kurz.txt", "-t" + rootPath()});
    QTRY_VERIFY_WITH_TIMEOUT(!messages_.empty(), kWorkTimeoutMs);
    QVERIFY2(messages_[0].startsWith(QString::fromUtf8("Die DB kann nicht durchsucht werden:")) &&
                 messages_[0].contains(".vec is missing"),
             qPrintable(messages_[0]));
    QCOMPARE(finder.resultList().GetCount(), 0);
  }

  // Kinfold on a Word document: the converter in the program folder reads it, and the
  // plain-text sample it was made from is the first hit, at 90 % or more.
  void findModeReadsAWordDocumentThroughItsConverter() {
    std::string german = rootPath() + "/Texte/de";
    copyTree(samples("de"), german);
    FinderPaths p = paths();
    fs::create_directories(p.programFolder);
    fs::copy_file(TESCVOOX_PROGRAM,
                  fs::path(p.programFolder) / fs::path(TESCVOOX_PROGRAM).filename());
    buildDb(german);
    const std::string document = rootPath() + "/fahrradreparatur.docx";
    fs::copy_file(std::string(TESSALY_SOURCE_DIR) +
                      "/converters/testdata/ooxml/fahrradreparatur.pandoc.docx",
                  document);

    MainDlg& dlg = start({"-x" + document, "-t" + rootPath()});
    QTRY_VERIFY_WITH_TIMEOUT(dlg.dbList().GetCount() == 1, kPageTimeoutMs);
    QTRY_VERIFY_WITH_TIMEOUT(searchDone(), kWorkTimeoutMs);
    QVERIFY(messages_.empty());
    std::vector<RankEntry> hits = readResultFile(p.tempFolder + "/RankOutput.xml", p.tempFolder);
    QVERIFY(!hits.empty());
    QCOMPARE(QString::fromStdString(hits[0].link),
             QString::fromStdString(german + "/fahrradreparatur.txt"));
    QVERIFY2(std::stoi(hits[0].vote) >= 90, hits[0].vote.c_str());
    QTRY_VERIFY_WITH_TIMEOUT(dlg.resultList().GetCount() == int(hits.size()), kPageTimeoutMs);
    QVERIFY(itemTexts(dlg.resultList()).section('\n', 0, 0).contains("fahrradreparatur.txt"));
    QTest::qWait(0);
    dlg.grab().save(QString(TESSALY_BINARY_DIR) + "/finder-docx.png");
  }

  void findModeShowsHitsAndFollowsTheThreshold() {
    auto [german, english] = buildSampleDbs();
    std::string document = german + "/fahrradreparatur-kurz.txt";

    MainDlg& dlg = start({"-x" + document, "-t" + rootPath()});
    QVERIFY(!static_cast<QPushButton*>(dlg.control(kIdBuildDb))->isEnabled());
    QTRY_VERIFY_WITH_TIMEOUT(dlg.dbList().GetCount() == 2, kPageTimeoutMs);
    QCOMPARE(dlg.dbList().GetCurSel(), 0);
    QCOMPARE(static_cast<QLineEdit*>(dlg.control(kIdDbName))->text(), QString::fromStdString(makeDbName(german)));
    QTRY_VERIFY_WITH_TIMEOUT(searchDone(), kWorkTimeoutMs);

    // The list shows the result file's hits in file order with their votes.
    FinderPaths p = paths();
    std::vector<RankEntry> hits = readResultFile(p.tempFolder + "/RankOutput.xml", p.tempFolder);
    QVERIFY(hits.size() >= 2);
    QStringList expected;
    for (const RankEntry& hit : hits) {
      // The line names the folder too; the rows are labelled in the window's language.
      QString file = QString::fromStdString(fs::path(hit.link).filename().string());
      QString folder = QString::fromStdString(fs::path(hit.link).parent_path().string());
      expected << " [" + QString::fromStdString(hit.vote) + "%] " + file + " (" + folder + ")|" +
                      (file.endsWith(".txt") || file.endsWith(".htm") ? "[Zusammenfassung]" : "") +
                      "[Datei][Ordner]";
    }
    QCOMPARE(dlg.resultList().GetCount(), int(hits.size()));
    QCOMPARE(itemTexts(dlg.resultList()), expected.join("\n"));
    QVERIFY(itemTexts(dlg.resultList()).contains("fahrradreparatur.txt"));
    for (const RankEntry& hit : hits) QVERIFY(std::stoi(hit.vote) >= 60);
    // The pane resolves the paths in the markup as local files: the [File] link of the
    // first hit and its icon.
    QCOMPARE(evaluateNow(dlg.resultList(), "document.querySelector('#inner a').href").toString(),
             QUrl::fromLocalFile(QString::fromStdString(hits[0].link)).toString());
    QCOMPARE(evaluateNow(dlg.resultList(), "document.images[0].src").toString(),
             QUrl::fromLocalFile(QString::fromStdString(p.programFolder) + "/file.gif").toString());

    // Screenshot of the window with an unfolded hit, for the documentation.
    QTest::mouseClick(testing::inputWidget(dlg.resultList()), Qt::LeftButton, {},
                      testing::itemPoint(dlg.resultList(), 1));
    QTRY_VERIFY_WITH_TIMEOUT(dlg.resultList().GetCurSel() == 1, kPageTimeoutMs);
    QCOMPARE(evaluateNow(dlg.resultList(), "var i=document.getElementById('inner').children[1];"
                                           "i.className+'|'+i.children[2].style.display").toString(),
             QString("ITEMSEL|block"));
    QTRY_VERIFY_WITH_TIMEOUT(
        evaluateNow(dlg.resultList(), "document.images.length>0 && "
                                      "Array.from(document.images).every(i => i.complete)").toBool(),
        kPageTimeoutMs);
    QTest::qWait(0);
    dlg.grab().save(QString(TESSALY_BINARY_DIR) + "/finder.png");

    // The unfolded summary spans the pane instead of a narrow column, in the desktop's
    // font size, and follows the pane when the window grows.
    const char* summaryWidth =
        "(function(){var i=document.getElementById('inner');"
        "var td=i.children[1].querySelectorAll('TD')[1];"
        "return [td.getBoundingClientRect().width, i.clientWidth,"
        " getComputedStyle(td).fontSize];})()";
    QVariantList before = evaluateNow(dlg.resultList(), summaryWidth).toList();
    QCOMPARE(before.size(), 3);
    QVERIFY2(before[0].toDouble() > 0.9 * before[1].toDouble(),
             qPrintable(before[0].toString() + " of " + before[1].toString()));
    QCOMPARE(before[2].toString(), QString("%1px").arg(QFontInfo(QApplication::font()).pixelSize()));
    const int paneWidth = dlg.resultList().width();
    dlg.resize(dlg.size() + QSize(400, 250));
    QTRY_COMPARE(dlg.resultList().width(), paneWidth + 400 - 400 * 130 / 439);
    QTRY_VERIFY_WITH_TIMEOUT(evaluateNow(dlg.resultList(), summaryWidth).toList().value(0).toDouble() >
                                 before[0].toDouble() + 200,
                             kPageTimeoutMs);
    QTest::qWait(200);
    dlg.grab().save(QString(TESSALY_BINARY_DIR) + "/finder-resized.png");

    // Threshold 100%: a new search whose hits all reach 100.
    auto* threshold = static_cast<QComboBox*>(dlg.control(kIdThreshold));
    holdSearches_ = true;
    threshold->setCurrentIndex(0);
    QVERIFY(dlg.searchTimerActive());
    QCOMPARE(heldWorkers_.size(), size_t(1));
    releaseWorkers();
    QTRY_VERIFY_WITH_TIMEOUT(searchDone(), kWorkTimeoutMs);
    std::vector<RankEntry> strict = readResultFile(p.tempFolder + "/RankOutput.xml", p.tempFolder);
    QCOMPARE(dlg.resultList().GetCount(), int(strict.size()));
    QVERIFY(strict.size() < hits.size());
    for (const RankEntry& hit : strict) QCOMPARE(hit.vote, std::string("100"));

    // While a search runs, selecting the other DB calls it off and searches that DB
    // instead. The search is held until the selection has been looked at.
    holdSearches_ = true;
    threshold->setCurrentIndex(4);  // 60% again: a search starts
    QVERIFY(!dlg.searchIdle());
    QCOMPARE(heldWorkers_.size(), size_t(1));
    std::string searched = dlg.state().selectedDbName;
    dlg.dbList().SetCurSel(1);
    QVERIFY(dlg.state().selectedDbName != searched);
    QCOMPARE(heldWorkers_.size(), size_t(2));  // the other DB's search
    QCOMPARE(evaluateNow(dlg.dbList(), "Array.from(document.getElementById('inner').children)"
                                       ".map(e => e.className + e.children[2].style.display)"
                                       ".join(',')").toString(),
             QString("ITEMNORMALnone,ITEMSELblock"));
    releaseWorkers();
    QTRY_VERIFY_WITH_TIMEOUT(searchDone(), kWorkTimeoutMs);
    // The English texts are no match: the called-off search's hits never arrive.
    QVERIFY(dlg.resultList().GetCount() < int(hits.size()));

    // Once idle, selecting the first DB again searches it.
    dlg.dbList().SetCurSel(0);
    QCOMPARE(dlg.state().selectedDbName, searched);
    QTRY_VERIFY_WITH_TIMEOUT(searchDone(), kWorkTimeoutMs);
    QCOMPARE(dlg.resultList().GetCount(), int(hits.size()));
  }

  void utf8DocumentShowsItsSummaryAsText() {
    // Every sentence has a letter outside ASCII, so whichever one summarizes the document
    // shows whether the list got text or UTF-8 bytes taken for Latin-1.
    std::string folder = rootPath() + "/Texte/utf8";
    fs::create_directories(folder);
    const QString text = QString::fromUtf8(
        "Über die alte Brücke fährt der Zug nach Köln. "
        "Die Straße am Fluss ist nach dem Regen glatt und nass. "
        "Größere Städte haben dafür eigene Räumfahrzeuge. "
        "Im Frühjahr blühen die Bäume am Ufer.");
    QFile file(QString::fromStdString(folder + "/strassenbericht.txt"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text.toUtf8());
    file.close();
    buildDb(folder);

    MainDlg& dlg = start({"-x" + folder + "/strassenbericht.txt", "-t" + rootPath()});
    QTRY_VERIFY_WITH_TIMEOUT(dlg.dbList().GetCount() == 1, kPageTimeoutMs);
    QTRY_VERIFY_WITH_TIMEOUT(searchDone(), kWorkTimeoutMs);
    QTRY_VERIFY_WITH_TIMEOUT(dlg.resultList().GetCount() == 1, kPageTimeoutMs);
    QString summary = evaluateNow(dlg.resultList(),
                                  "document.getElementById('inner').children[0]"
                                  ".querySelectorAll('TD')[1].textContent")
                          .toString();
    QVERIFY2(text.contains(summary.trimmed()), qPrintable(summary));
    QVERIFY2(summary.contains(QRegularExpression(QString::fromUtf8("[äöüßÜ]"))),
             qPrintable(summary));

    QTest::mouseClick(testing::inputWidget(dlg.resultList()), Qt::LeftButton, {},
                      testing::itemPoint(dlg.resultList(), 0));
    QTRY_VERIFY_WITH_TIMEOUT(dlg.resultList().GetCurSel() == 0, kPageTimeoutMs);
    QTest::qWait(200);
    dlg.grab().save(QString(TESSALY_BINARY_DIR) + "/finder-utf8.png");
  }

  // In find mode the DB list starts on the DB whose folder holds the document.
  void findModeStartsOnTheDbHoldingTheDocument() {
    FinderPaths p = paths();
    std::string first = rootPath() + "/first";
    std::string second = rootPath() + "/second";
    QDir(root_->path()).mkpath("second");
    QFile note(QString::fromStdString(second + "/note.txt"));
    QVERIFY(note.open(QIODevice::WriteOnly));
    note.write("Ein kurzer Text.");
    note.close();
    Catalogue two = {{"d", makeDbName(first), first, ""}, {"d", makeDbName(second), second, ""}};
    QVERIFY(writeCatalogue(two, p.cataloguePath));
    MainDlg& dlg = start({"-x" + second + "/note.txt", "-t" + rootPath()});
    QTRY_VERIFY_WITH_TIMEOUT(dlg.dbList().GetCount() == 2, kPageTimeoutMs);
    QCOMPARE(dlg.dbList().GetCurSel(), 1);
    QCOMPARE(dlg.state().selectedDbName, makeDbName(second));
    QTRY_VERIFY_WITH_TIMEOUT(searchDone(), kWorkTimeoutMs);
  }

  // "DB löschen" changes the catalogue file as builds do, keeping a DB another program
  // added while the window was open.
  void removingKeepsDbsAddedMeanwhile() {
    FinderPaths p = paths();
    std::string first = rootPath() + "/first";
    std::string second = rootPath() + "/second";
    Catalogue two = {{"d", makeDbName(first), first, ""}, {"d", makeDbName(second), second, ""}};
    QVERIFY(writeCatalogue(two, p.cataloguePath));
    MainDlg& dlg = start({"-x" + rootPath() + "/some.txt", "-t" + rootPath()});
    QTRY_VERIFY_WITH_TIMEOUT(dlg.dbList().GetCount() == 2 && searchDone(), kWorkTimeoutMs);

    std::string third = rootPath() + "/third";
    QCOMPARE(int(editCatalogue(p.cataloguePath, p.tempFolder,
                               [&](Catalogue& catalogue) {
                                 catalogue.push_back({"d", makeDbName(third), third, ""});
                                 return true;
                               })),
             int(CatalogueEditStatus::kWritten));
    QCOMPARE(dlg.dbList().GetCurSel(), 0);
    static_cast<QPushButton*>(dlg.control(kIdRemoveDb))->click();
    QCOMPARE(questions_.size(), size_t(1));  // asked first, answered yes
    Catalogue left = readCatalogue(p.cataloguePath, p.tempFolder);
    QCOMPARE(left.size(), size_t(2));
    QCOMPARE(left[0].link, second);
    QCOMPARE(left[1].link, third);
    QTRY_VERIFY_WITH_TIMEOUT(dlg.dbList().GetCount() == 2 && searchDone(), kWorkTimeoutMs);
    QCOMPARE(dlg.state().catalogue.size(), size_t(2));
    QVERIFY(messages_.empty());
  }

  // A catalogue that did not read back cleanly is named in a message box with what
  // could be read, and kept beside the new file when the list is next changed.
  void damagedCatalogueIsToldAndKept() {
    FinderPaths p = paths();
    std::string first = rootPath() + "/first";
    std::string second = rootPath() + "/second";
    std::string text = formatCatalogue({{"d", makeDbName(first), first, ""},
                                        {"d", makeDbName(second), second, ""}});
    text = text.substr(0, text.rfind("<htmlresult>"));  // cut short in the second entry
    QFile file(QString::fromStdString(p.cataloguePath));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text.data(), qint64(text.size()));
    file.close();

    MainDlg& dlg = start({"-x" + rootPath() + "/some.txt", "-t" + rootPath()});
    QTRY_VERIFY_WITH_TIMEOUT(dlg.dbList().GetCount() == 2, kPageTimeoutMs);
    QCOMPARE(messages_.size(), size_t(1));
    QVERIFY2(messages_[0].contains(QString::fromUtf8("besch\xC3\xA4" "digt")) &&
                 messages_[0].contains("2 Eintr"),
             qPrintable(messages_[0]));
    QTRY_VERIFY_WITH_TIMEOUT(searchDone(), kWorkTimeoutMs);

    static_cast<QPushButton*>(dlg.control(kIdRemoveDb))->click();
    QCOMPARE(messages_.size(), size_t(2));
    QVERIFY2(messages_[1].contains(QString::fromStdString(p.cataloguePath + ".damaged-")),
             qPrintable(messages_[1]));
    Catalogue left = readCatalogue(p.cataloguePath, p.tempFolder);
    QCOMPARE(left.size(), size_t(1));
    QCOMPARE(left[0].link, second);
    QTRY_VERIFY_WITH_TIMEOUT(searchDone(), kWorkTimeoutMs);
  }

  // Closing while a build runs stops the build: the window stays, saying so, until its
  // worker has ended; then it quits, and the old DB and the catalogue are as they were.
  void closingDuringABuildStopsItAndKeepsTheOldDb() {
    std::string folder = rootPath() + "/Texte/de";
    copyTree(samples("de"), folder);
    buildDb(folder);
    const auto before = indexFiles(folder);
    copyTree(samples("en"), folder + "/neu");  // something new for the next build
    holdBuilds_ = true;
    MainDlg& dlg = start({"-x" + folder, "-t" + rootPath()});
    QTRY_VERIFY_WITH_TIMEOUT(heldWorkers_.size() == 1, kPageTimeoutMs);
    QCOMPARE(heldWorkers_[0].first, WorkerKind::kBuild);

    dlg.close();
    QVERIFY(quitCodes_.empty());
    QVERIFY(dlg.isVisible());
    QVERIFY(dlg.stopping());
    QCOMPARE(dlg.windowTitle(), windowText(kStoppingBuildCaption));
    QTest::keyClick(&dlg, Qt::Key_Escape);  // a second close changes nothing
    QVERIFY(quitCodes_.empty());

    releaseWorkers();  // the build starts with the stop already asked for
    QTRY_COMPARE_WITH_TIMEOUT(quitCodes_, std::vector<int>{kIdCancel}, kWorkTimeoutMs);
    QVERIFY(!dlg.isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(runningWorkers() == 0, kWorkTimeoutMs);
    QVERIFY(messages_.empty());
    QCOMPARE(indexFiles(folder), before);  // no staging file left, no index file changed
    FinderPaths p = paths();
    Catalogue written = readCatalogue(p.cataloguePath, p.tempFolder);
    QCOMPARE(written.size(), size_t(1));
    QCOMPARE(written[0].date, std::string("01.01.2001 00:00:00"));
  }

  // A search that cannot run says why where the hits would be, not "no similar
  // documents": here the DB's folder has been deleted since it was built.
  void aSearchThatCannotRunShowsItsCause() {
    auto [german, english] = buildSampleDbs();
    std::string gone = rootPath() + "/Texte/alt";
    copyTree(samples("en") + "/travel", gone);
    buildDb(gone);
    fs::remove_all(gone);
    MainDlg& dlg = start({"-x" + german + "/fahrradreparatur.txt", "-t" + rootPath()});
    QTRY_VERIFY_WITH_TIMEOUT(dlg.dbList().GetCount() == 3 && searchDone(), kWorkTimeoutMs);
    QVERIFY(dlg.resultList().GetCount() > 0);  // its own DB finds it

    dlg.dbList().SetCurSel(2);
    QTRY_VERIFY_WITH_TIMEOUT(searchDone(), kWorkTimeoutMs);
    QCOMPARE(dlg.resultList().GetCount(), 0);
    const QString expected = QString::fromUtf8(
        "Der Ordner %1 der DB %2 existiert nicht mehr. Sie können die DB mit \"DB löschen\" aus "
        "der Liste entfernen.").arg(QString::fromStdString(gone),
                                    QString::fromStdString(makeDbName(gone)));
    const char* notice = "(function(){var n=document.getElementById('notice');"
                         "return n.textContent+'|'+(n.offsetHeight>0);})()";
    QCOMPARE(evaluateNow(dlg.resultList(), notice).toString(), expected + "|true");
    QVERIFY(messages_.empty());
    QTest::qWait(100);
    dlg.grab().save(QString(TESSALY_BINARY_DIR) + "/finder-problem.png");
  }

  // "DB löschen" asks in its own box, "no" the default; only "yes" removes the DB.
  void removingADbAsksFirst() {
    auto [german, english] = buildSampleDbs();
    realConfirm_ = true;
    MainDlg& dlg = start({"-x" + english + "/bicycle-repair.txt", "-t" + rootPath()});
    QTRY_VERIFY_WITH_TIMEOUT(dlg.dbList().GetCount() == 2 && searchDone(), kWorkTimeoutMs);
    QCOMPARE(dlg.dbList().GetCurSel(), 1);
    QVERIFY(dlg.control(kIdRemoveDb)->isEnabled());
    FinderPaths p = paths();
    for (const bool yes : {false, true}) {
      // The box runs its own event loop; it is answered from there once it is shown.
      QString text, yesText, noText, defaultText;
      std::function<void()> answer = [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr || !box->isVisible()) {
          QTimer::singleShot(10, answer);
          return;
        }
        text = box->text();
        yesText = box->button(QMessageBox::Yes)->text();
        noText = box->button(QMessageBox::No)->text();
        defaultText = box->defaultButton()->text();
        if (!yes) box->grab().save(QString(TESSALY_BINARY_DIR) + "/finder-confirm.png");
        box->button(yes ? QMessageBox::Yes : QMessageBox::No)->click();
      };
      QTimer::singleShot(0, answer);
      static_cast<QPushButton*>(dlg.control(kIdRemoveDb))->click();
      QCOMPARE(text, QString::fromUtf8("Die DB %1 (%2) aus der DB-Liste entfernen?\n\n"
                                       "Die Dokumente und die Indexdateien bleiben erhalten.")
                         .arg(QString::fromStdString(makeDbName(english)),
                              QString::fromStdString(english)));
      QCOMPARE(yesText, QString("&Ja"));
      QCOMPARE(noText, QString("&Nein"));
      QCOMPARE(defaultText, noText);
      QCOMPARE(readCatalogue(p.cataloguePath, p.tempFolder).size(), size_t(yes ? 1 : 2));
      QTRY_VERIFY_WITH_TIMEOUT(searchDone(), kWorkTimeoutMs);
    }
    QCOMPARE(dlg.dbList().GetCount(), 1);
    QVERIFY(quitCodes_.empty());
  }
};

TESSALY_GUI_TEST_MAIN(MainDlgTest)
#include "maindlg_test.moc"
