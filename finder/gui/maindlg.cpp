// MainDlg: layout from the dialog template, start-up, the event map of the panes and
// buttons, filling the DB list, removing a DB, and closing.
#include "finder/gui/maindlg.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QDropEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "finder/catalogue.h"
#include "finder/dbremoval.h"
#include "finder/itemmarkup.h"
#include "finder/gui/dialoglayout.h"
#include "finder/gui/htmllistbox.h"
#include "platform/clock.h"

// The window icon lives in a static library; its resources must be registered by hand.
static void initWindowResources() { Q_INIT_RESOURCE(finder_images); }

namespace tessaly {

const char* const kMessageCaption = "Tessaly Kinfold";
namespace {

QString fromPath(const std::string& path) { return QString::fromLocal8Bit(path); }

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

// The first local file among the dropped addresses, or an empty text.
QString droppedPath(const QMimeData* data) {
  if (data == nullptr || !data->hasUrls()) {
    return {};
  }
  for (const QUrl& url : data->urls()) {
    if (url.isLocalFile() && QFileInfo::exists(url.toLocalFile())) {
      return url.toLocalFile();
    }
  }
  return {};
}

}  // namespace

QString catalogueDamagedText(const FinderState& state) {
  return windowText(QT_TRANSLATE_NOOP("Kinfold",
                                      "Die DB-Liste %1 ist beschädigt: %2 (%3).\n\n"
                                      "%4 Einträge konnten gelesen werden. Bei der nächsten "
                                      "Änderung wird die beschädigte Datei daneben aufbewahrt."))
      .arg(fromPath(state.paths.cataloguePath), windowText(damageCause(state.catalogueDamage)),
           QString::fromLocal8Bit(state.catalogueDamageDetail))
      .arg(static_cast<qulonglong>(state.catalogueEntriesRead));
}

QString damagedCatalogueKeptText(const std::string& keptAs) {
  return windowText(QT_TRANSLATE_NOOP("Kinfold", "Die beschädigte DB-Liste wurde als %1 aufbewahrt."))
      .arg(fromPath(keptAs));
}

MainDlg::MainDlg(MainDlgHooks hooks)
    : QDialog(nullptr), hooks_(std::move(hooks)), units_(QApplication::font()),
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
  if (!hooks_.chooseFolder) {
    hooks_.chooseFolder = [](QWidget* parent) {
      return QFileDialog::getExistingDirectory(parent, windowText(kChooseFolderText).remove('&'));
    };
  }
  if (!hooks_.chooseDocument) {
    hooks_.chooseDocument = [](QWidget* parent) {
      return QFileDialog::getOpenFileName(parent, windowText(kChooseDocumentText).remove('&'));
    };
  }
  initWindowResources();
  createControls();
  searchTimer_.setInterval(kSearchTimerMs);
  connect(&searchTimer_, &QTimer::timeout, this, [this] { onSearchTimer(); });
}

MainDlg::~MainDlg() = default;

void MainDlg::createControls() {
  // Template 129, laid out in the desktop's font: its 454 x 242 dialog units are the
  // initial and the smallest size; the lists take up what the window grows beyond it.
  setWindowTitle("Tessaly Rummager");
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                 Qt::WindowCloseButtonHint);
  setMinimumSize(templateSize(units_));
  resize(templateSize(units_));
  setWindowIcon(QIcon(":/finder/kinfold.png"));
  setAcceptDrops(true);

  quitButton_ = new QPushButton(windowText(QT_TRANSLATE_NOOP("Kinfold", "&Beenden")), this);
  dbListFrame_ = new QGroupBox(this);
  dbList_ = new HtmlListBox(kIdDbList, this);
  resultFrame_ = new QGroupBox(this);
  resultList_ = new HtmlListBox(kIdResultList, this);
  dbName_ = new QLineEdit(this);
  removeButton_ = new QPushButton(windowText(QT_TRANSLATE_NOOP("Kinfold", "DB &löschen")), this);
  dbFrame_ = new QGroupBox(this);
  dbFrame_->lower();
  buildButton_ = new QPushButton(windowText(QT_TRANSLATE_NOOP("Kinfold", "DB &aktualisieren")), this);
  buildButton_->setEnabled(false);
  pathField_ = new QLineEdit(this);
  progress_ = new QProgressBar(this);
  progress_->setTextVisible(false);
  threshold_ = new QComboBox(this);
  threshold_->setMaxVisibleItems(11);
  createChooser();
  layoutControls();

  // Enter anywhere presses "&Beenden": it is the only default button.
  for (QPushButton* button : findChildren<QPushButton*>()) {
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

void MainDlg::createChooser() {
  chooser_ = new QFrame(this);
  static_cast<QFrame*>(chooser_)->setFrameStyle(QFrame::StyledPanel);
  chooser_->setAutoFillBackground(true);
  chooser_->setBackgroundRole(QPalette::Base);
  auto* prompt = new QLabel(windowText(kChoosePromptText), chooser_);
  prompt->setWordWrap(true);
  prompt->setAlignment(Qt::AlignCenter);
  auto* folder = new QPushButton(windowText(kChooseFolderText), chooser_);
  auto* document = new QPushButton(windowText(kChooseDocumentText), chooser_);
  folder->setObjectName("chooseFolder");
  document->setObjectName("chooseDocument");
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(folder);
  buttons->addWidget(document);
  buttons->addStretch();
  auto* layout = new QVBoxLayout(chooser_);
  layout->addStretch();
  layout->addWidget(prompt);
  layout->addSpacing(units_.y(8));
  layout->addLayout(buttons);
  layout->addStretch();
  connect(folder, &QPushButton::clicked, this, [this] { choose(ChoiceKind::kFolder); });
  connect(document, &QPushButton::clicked, this, [this] { choose(ChoiceKind::kDocument); });
  chooser_->hide();
}

void MainDlg::layoutControls() {
  const QSize size = this->size();
  auto place = [&](QWidget* widget, DialogItem item) {
    if (widget != nullptr) widget->setGeometry(dialogItemRect(item, units_, size));
  };
  place(quitButton_, DialogItem::kQuit);
  place(dbListFrame_, DialogItem::kDbListFrame);
  place(dbList_, DialogItem::kDbList);
  place(resultFrame_, DialogItem::kResultFrame);
  place(resultList_, DialogItem::kResultList);
  place(chooser_, DialogItem::kResultList);
  place(dbName_, DialogItem::kDbName);
  place(removeButton_, DialogItem::kRemoveDb);
  place(dbFrame_, DialogItem::kDbFrame);
  place(buildButton_, DialogItem::kBuildDb);
  place(pathField_, DialogItem::kPathField);
  place(progress_, DialogItem::kProgress);
  place(threshold_, DialogItem::kThreshold);
}

void MainDlg::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  layoutControls();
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
  installRoot_ = commandLine.installRoot;
  startedWithout_ = !commandLine.hasDocument;
  startRun(commandLine);

  for (int percent = 100; percent >= 0; percent -= 10) {
    threshold_->addItem(QString("%1%").arg(percent));
  }
  threshold_->setCurrentIndex(threshold_->findText("60%", Qt::MatchStartsWith));
  connect(threshold_, &QComboBox::currentIndexChanged, this, [this] { onThresholdChanged(); });

  progress_->setRange(0, 1000);
  progress_->setValue(0);
  setWindowTitle("Tessaly - Kinfold");
  buildButton_->setText(windowText(QT_TRANSLATE_NOOP("Kinfold", "DB erstellen")));
  dbList_->Attach(205);
  resultList_->Attach(205);
  showChooser(startedWithout_);
}

// Mode, paths and catalogue from the command line, shown in the DB name, the path field
// and the build button.
void MainDlg::startRun(const FinderCommandLine& commandLine) {
  dbName_->setReadOnly(false);
  dbName_->clear();
  state_ = startFinder(commandLine, formatCatalogueDate(platform::localNow()));
  if (state_.mode == FinderMode::kIndex && commandLine.hasDocument) {
    dbName_->deselect();
    dbName_->setText(fromPath(state_.selectedDbName));
    dbName_->setReadOnly(true);
  }
  pathField_->setText(fromPath(state_.documentPath));
  pathField_->setReadOnly(true);
  // Without a folder there is nothing to build yet.
  buildButton_->setEnabled(state_.mode == FinderMode::kIndex && commandLine.hasDocument);
}

void MainDlg::showChooser(bool shown) {
  choosing_ = shown;
  chooser_->setVisible(shown);
  if (shown) {
    chooser_->raise();
  }
}

bool MainDlg::choose(ChoiceKind kind) {
  if (!choosing_ || closed_) {
    return false;
  }
  const QString path = kind == ChoiceKind::kFolder ? hooks_.chooseFolder(this)
                                                   : hooks_.chooseDocument(this);
  return !path.isEmpty() && startWith(path);
}

void MainDlg::chooseOrClose(ChoiceKind kind) {
  if (!choose(kind)) {
    closeWith(kIdCancel);
  }
}

bool MainDlg::startWith(const QString& path) {
  if (!choosing_ || closed_ || path.isEmpty()) {
    return false;
  }
  FinderCommandLine commandLine;
  commandLine.hasDocument = true;
  commandLine.documentPath = QFile::encodeName(path).toStdString();
  commandLine.installRoot = installRoot_;
  showChooser(false);
  damageShown_ = false;
  startRun(commandLine);
  // A pane that is still loading fills itself when it reports ready.
  if (dbList_->isReady()) {
    fillDbList();
  }
  return true;
}

void MainDlg::dragEnterEvent(QDragEnterEvent* event) {
  if (choosing_ && !closed_ && !droppedPath(event->mimeData()).isEmpty()) {
    event->acceptProposedAction();
  }
}

void MainDlg::dropEvent(QDropEvent* event) {
  const QString path = droppedPath(event->mimeData());
  if (choosing_ && !path.isEmpty()) {
    event->acceptProposedAction();
    startWith(path);
  }
}

int MainDlg::onNotify(const HlNotify& note) {
  if (closed_) {
    return 0;
  }
  if (note.controlId == kIdDbList) {
    switch (note.code) {
      case kHlnReady:
        if (!choosing_) fillDbList();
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
    showMessage(windowText(kNoDbText));
    if (startedWithout_) {
      // Opened from the menu: the user may still build a DB here.
      resultList_->ResetContent();
      pathField_->clear();
      dbName_->clear();
      buildButton_->setEnabled(false);
      showChooser(true);
      return;
    }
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
    showMessage(windowText(QT_TRANSLATE_NOOP("Kinfold", "Die DB-Liste konnte nicht geändert werden:\n%1"))
                    .arg(fromPath(removal.notes.failure)));
    return;
  }
  if (removal.status == DbRemovalStatus::kBuilding) {
    showMessage(windowText(QT_TRANSLATE_NOOP(
        "Kinfold", "Die DB wird gerade erstellt und kann erst danach gelöscht werden.")));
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
