// MainDlg: layout from the dialog template, start-up, the event map of the panes and
// buttons, filling the DB list, removing a DB, and closing.
#include "finder/gui/maindlg.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QIcon>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>

#include "finder/catalogue.h"
#include "finder/dbremoval.h"
#include "finder/itemmarkup.h"
#include "finder/gui/dialogunits.h"
#include "finder/gui/htmllistbox.h"
#include "platform/clock.h"

// The window icon lives in a static library; its resources must be registered by hand.
static void initWindowResources() { Q_INIT_RESOURCE(finder_images); }

namespace tessaly {

const char* const kMessageCaption = "Tessaly Kinfold";
const char* const kDbBuiltText =
    "DB erstellt.\n\n\xC3\x9C" "ber das Konextmen\xC3\xBC des Windows Explorers k\xC3\xB6nnen Sie "
    "nun zu einem Document nach \xC3\xA4hnlichen Dokumenten suchen.";
const char* const kNoDbText =
    "Keine Datenbank angelegt!\n\nBitte legen Sie zuerst mit \"Tessaly Kin Index\" eine "
    "Datenbank an\nTessaly Kin Index wird aus dem Windows Explorer \xC3\xBC" "ber das "
    "Kontextmen\xC3\xBC (rechte Maustaste) zu einem Verzeichnis mit den zu erfassenden "
    "Dokumenten aufgerufen.\n\nDanach k\xC3\xB6nnen Sie wiederum aus dem Kontextmen\xC3\xBC des "
    "Windows Explorers zu einem Dokument den Tessaly Kinfold aufrufen.";

namespace {

QString fromPath(const std::string& path) { return QString::fromLocal8Bit(path); }

const char* damageCause(CatalogueDamage damage) {
  switch (damage) {
    case CatalogueDamage::kNone: break;
    case CatalogueDamage::kUnreadable: return "sie kann nicht gelesen werden";
    case CatalogueDamage::kNotLatin1: return "sie ist kein ISO-8859-1-Text";
    case CatalogueDamage::kCutShort: return "sie ist unvollst\xC3\xA4ndig";
    case CatalogueDamage::kBadStructure: return "ihr Aufbau ist besch\xC3\xA4" "digt";
    case CatalogueDamage::kBadValue: return "ein Eintrag ist besch\xC3\xA4" "digt";
  }
  return "";
}

}  // namespace

QString catalogueDamagedText(const FinderState& state) {
  return QString::fromUtf8("Die DB-Liste %1 ist besch\xC3\xA4" "digt: %2 (%3).\n\n"
                           "%4 Eintr\xC3\xA4ge konnten gelesen werden. Bei der n\xC3\xA4" "chsten "
                           "\xC3\x84nderung wird die besch\xC3\xA4" "digte Datei daneben aufbewahrt.")
      .arg(fromPath(state.paths.cataloguePath), QString::fromUtf8(damageCause(state.catalogueDamage)),
           QString::fromLocal8Bit(state.catalogueDamageDetail))
      .arg(static_cast<qulonglong>(state.catalogueEntriesRead));
}

QString damagedCatalogueKeptText(const std::string& keptAs) {
  return QString::fromUtf8("Die besch\xC3\xA4" "digte DB-Liste wurde als %1 aufbewahrt.")
      .arg(fromPath(keptAs));
}

MainDlg::MainDlg(MainDlgHooks hooks) : QDialog(nullptr), hooks_(std::move(hooks)),
                                       shared_(std::make_shared<Shared>()) {
  if (!hooks_.showMessage) {
    hooks_.showMessage = [](QWidget* parent, const QString& caption, const QString& text) {
      QMessageBox box(QMessageBox::Information, caption, text, QMessageBox::Ok, parent);
      box.exec();
    };
  }
  if (!hooks_.quit) {
    hooks_.quit = [](int code) { QCoreApplication::exit(code); };
  }
  initWindowResources();
  createControls();
  searchTimer_.setInterval(kSearchTimerMs);
  connect(&searchTimer_, &QTimer::timeout, this, [this] { onSearchTimer(); });
}

MainDlg::~MainDlg() = default;

void MainDlg::createControls() {
  // Template 129: 454 x 242 dialog units in "Tahoma" 8 pt, caption with system menu and
  // minimise box, fixed size.
  QFont font("Tahoma", 8);
  setFont(font);
  DialogUnits du(font);
  setWindowTitle("Tessaly Rummager");
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
  setFixedSize(du.x(454), du.y(242));
  setWindowIcon(QIcon(":/finder/kinfold.png"));

  quitButton_ = new QPushButton("&Beenden", this);
  quitButton_->setGeometry(du.rect(398, 222, 50, 14));
  auto* dbListFrame = new QGroupBox(this);
  dbListFrame->setGeometry(du.rect(5, 19, 130, 169));
  dbList_ = new HtmlListBox(kIdDbList, this);
  dbList_->setGeometry(du.rect(6, 24, 128, 163));
  auto* resultFrame = new QGroupBox(this);
  resultFrame->setGeometry(du.rect(139, 19, 309, 202));
  resultList_ = new HtmlListBox(kIdResultList, this);
  resultList_->setGeometry(du.rect(140, 24, 308, 195));
  dbName_ = new QLineEdit(this);
  dbName_->setGeometry(du.rect(7, 191, 126, 12));
  removeButton_ = new QPushButton("DB &l\xC3\xB6schen", this);
  removeButton_->setGeometry(du.rect(7, 205, 50, 14));
  auto* dbFrame = new QGroupBox(this);
  dbFrame->setGeometry(du.rect(5, 186, 130, 35));
  dbFrame->lower();
  buildButton_ = new QPushButton("DB &aktualisieren", this);
  buildButton_->setGeometry(du.rect(59, 205, 73, 14));
  buildButton_->setEnabled(false);
  pathField_ = new QLineEdit(this);
  pathField_->setGeometry(du.rect(5, 8, 407, 12));
  progress_ = new QProgressBar(this);
  progress_->setGeometry(du.rect(5, 224, 389, 11));
  progress_->setTextVisible(false);
  threshold_ = new QComboBox(this);
  threshold_->setGeometry(du.rect(416, 8, 32, 12));
  threshold_->setMaxVisibleItems(11);

  // Enter anywhere presses "&Beenden": it is the only default button.
  for (QPushButton* button : {quitButton_, removeButton_, buildButton_}) {
    button->setAutoDefault(false);
  }
  quitButton_->setDefault(true);

  connect(quitButton_, &QPushButton::clicked, this, [this] { closeWith(kIdQuit); });
  connect(removeButton_, &QPushButton::clicked, this, [this] { onRemoveDb(); });
  connect(buildButton_, &QPushButton::clicked, this, [this] { onBuildDb(); });
  dbList_->setNotifyHandler([this](const HlNotify& note) { return onNotify(note); });
  resultList_->setNotifyHandler([this](const HlNotify& note) { return onNotify(note); });
  if (hooks_.openLink) {
    resultList_->setLinkOpener(hooks_.openLink);
    dbList_->setLinkOpener(hooks_.openLink);
  }

  // Centred on the screen's work area.
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    QRect area = screen->availableGeometry();
    move(area.center() - QPoint(width() / 2, height() / 2));
  }
}

QWidget* MainDlg::control(int id) const {
  switch (id) {
    case kIdQuit: return quitButton_;
    case kIdDbList: return dbList_;
    case kIdResultList: return resultList_;
    case kIdThreshold: return threshold_;
    case kIdDbName: return dbName_;
    case kIdRemoveDb: return removeButton_;
    case kIdBuildDb: return buildButton_;
    case kIdPathField: return pathField_;
    case kIdProgress: return progress_;
    default: return nullptr;
  }
}

void MainDlg::initFromCommandLine(const FinderCommandLine& commandLine) {
  shared_->searchIdle = 1;
  shared_->indexIdle = 1;
  dbName_->setReadOnly(false);
  state_ = startFinder(commandLine, formatCatalogueDate(platform::localNow()));
  if (state_.mode == FinderMode::kIndex && commandLine.hasDocument) {
    dbName_->deselect();
    dbName_->setText(fromPath(state_.selectedDbName));
    dbName_->setReadOnly(true);
  }
  pathField_->setText(pathField_->text() + fromPath(state_.documentPath));
  pathField_->setReadOnly(true);

  for (int percent = 100; percent >= 0; percent -= 10) {
    threshold_->addItem(QString("%1%").arg(percent));
  }
  threshold_->setCurrentIndex(threshold_->findText("60%", Qt::MatchStartsWith));
  connect(threshold_, &QComboBox::currentIndexChanged, this, [this] { onThresholdChanged(); });

  progress_->setRange(0, 1000);
  progress_->setValue(0);
  setWindowTitle("Tessaly - Kinfold");
  buildButton_->setText("DB erstellen");
  dbList_->Attach(205);
  resultList_->Attach(205);
  if (state_.mode == FinderMode::kIndex) {
    buildButton_->setEnabled(true);
  }
}

int MainDlg::onNotify(const HlNotify& note) {
  if (closed_) {
    return 0;
  }
  if (note.controlId == kIdDbList) {
    switch (note.code) {
      case kHlnReady:
        fillDbList();
        break;
      case kHlnItemAdded:
        dbList_->setItemClass(note.newIndex, "ITEMUP");
        break;
      case kHlnMouseOver:
        if (note.newIndex != dbList_->GetCurSel()) dbList_->setItemClass(note.newIndex, "ITEMOVER");
        break;
      case kHlnMouseOut:
        if (note.newIndex != dbList_->GetCurSel()) dbList_->setItemClass(note.newIndex, "ITEMUP");
        break;
      case kHlnSelChanged:
        restyleSelection(*dbList_, note);
        // While a search runs the list only shows the new selection; the selected DB
        // stays the one being searched.
        if (shared_->searchIdle.load() == 1 && note.hasNewItem) {
          selectDb(dbList_->GetCurSel());
          startSearch(0.1);
        }
        break;
      default:
        break;
    }
  } else if (note.controlId == kIdResultList) {
    switch (note.code) {
      case kHlnItemAdded:
        resultList_->setItemClass(note.newIndex, "ITEMNORMAL");
        break;
      case kHlnSelChanged:
        restyleSelection(*resultList_, note);
        break;
      default:
        break;
    }
  }
  return 0;  // clicks select, selection changes are never refused
}

void MainDlg::restyleSelection(HtmlListBox& list, const HlNotify& note) {
  bool reselected = note.hasOldItem && note.hasNewItem && note.oldIndex == note.newIndex;
  if (note.hasNewItem) list.setItemClass(note.newIndex, "ITEMSEL");
  // Selecting the selected item again must keep it shown as selected and unfolded.
  if (note.hasOldItem && !reselected) {
    list.setItemClass(note.oldIndex, "ITEMNORMAL");
    list.callItemFunction("OnItemCollapsing", note.oldIndex);
  }
  if (note.hasNewItem) list.callItemFunction("OnItemExpanding", note.newIndex);
}

void MainDlg::fillDbList() {
  if (!damageShown_ && state_.catalogueDamage != CatalogueDamage::kNone) {
    damageShown_ = true;
    showMessage(catalogueDamagedText(state_));
  }
  for (const DbRecord& entry : state_.catalogue) {
    dbList_->AddString(QString::fromLocal8Bit(dbItemMarkup(entry, state_.paths.programFolder)));
  }
  if (state_.catalogue.empty()) {
    showMessage(QString::fromUtf8(kNoDbText));
    closeWith(0);
    return;
  }
  dbList_->SetCurSel(static_cast<int>(state_.currentDbIndex));
  if (state_.mode == FinderMode::kFind && dbList_->GetCurSel() >= 0) {
    const DbRecord& entry = state_.catalogue[static_cast<std::size_t>(dbList_->GetCurSel())];
    dbName_->deselect();
    dbName_->setText(fromPath(entry.name));
    state_.currentFolder = entry.link;
    state_.buildFolder = entry.link;
    state_.selectedDbName = entry.name;
  }
}

void MainDlg::selectDb(int position) {
  if (position < 0 || static_cast<std::size_t>(position) >= state_.catalogue.size()) {
    return;
  }
  const DbRecord& entry = state_.catalogue[static_cast<std::size_t>(position)];
  state_.currentFolder = entry.link;
  state_.buildFolder = entry.link;
  state_.searchFolder = entry.link;
  state_.selectedDbName = entry.name;
  dbName_->setText(fromPath(entry.name));
}

void MainDlg::onRemoveDb() {
  if (state_.catalogue.empty() || shared_->searchIdle.load() != 1 ||
      shared_->indexIdle.load() != 1) {
    return;
  }
  int selected = dbList_->GetCurSel();
  if (selected < 0 || static_cast<std::size_t>(selected) >= state_.catalogue.size()) {
    return;
  }
  // The file is re-read and changed under the catalogue lock, as builds change it, so
  // DBs that other programs added while this window was open are kept.
  DbRemoval removal = removeDbEntry(state_.paths, state_.catalogue[static_cast<std::size_t>(selected)],
                                    static_cast<std::size_t>(selected));
  if (!removal.notes.keptAs.empty()) {
    showMessage(damagedCatalogueKeptText(removal.notes.keptAs));
  }
  if (removal.status == DbRemovalStatus::kFailed) {
    showMessage(QString::fromUtf8("Die DB-Liste konnte nicht ge\xC3\xA4ndert werden:\n%1")
                    .arg(fromPath(removal.notes.failure)));
    return;
  }
  if (removal.status == DbRemovalStatus::kBuilding) {
    showMessage(QString::fromUtf8("Die DB wird gerade erstellt und kann erst danach gel\xC3\xB6scht "
                                  "werden."));
    return;
  }
  state_.catalogue = std::move(removal.catalogue);
  state_.currentDbIndex = 0;
  dbList_->ResetContent();
  resultList_->ResetContent();
  // Refilling selects the new first entry, which starts a search against it (or tells
  // that no DB is left and ends the program).
  fillDbList();
}

void MainDlg::showMessage(const QString& text) {
  hooks_.showMessage(this, QString::fromUtf8(kMessageCaption), text);
}

void MainDlg::closeWith(int code) {
  if (closed_) {
    return;
  }
  closed_ = true;
  searchTimer_.stop();
  hide();
  hooks_.quit(code);
}

void MainDlg::reject() { closeWith(kIdCancel); }

void MainDlg::closeEvent(QCloseEvent* event) {
  closeWith(kIdCancel);
  event->accept();
}

std::string MainDlg::programFolderWithSeparator() const {
  return state_.paths.programFolder + "/";
}

}  // namespace tessaly
