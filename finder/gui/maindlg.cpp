// SPDX-License-Identifier: GPL-3.0-or-later
// MainDlg: the controls laid out from the dialog template, the chooser panel, dropped
// files, and the window events handed to the logic.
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

#include "finder/gui/dialoglayout.h"
#include "finder/gui/htmllistbox.h"
#include "finder/gui/workerthreads.h"
#include "finder/searchcheck.h"

// The window icon lives in a static library; its resources must be registered by hand.
static void initWindowResources() { Q_INIT_RESOURCE(finder_images); }

namespace tessaly {

namespace {

// The first local file among the dropped addresses, or an empty text.
QString droppedPath(const QMimeData* data) {
  // Dragged plain text carries no addresses and ends here with an empty path, which the drag
  // handlers take as nothing to accept.
  if (data == nullptr || !data->hasUrls()) {
    return {};
  }
  for (const QUrl& url : data->urls()) {
    // Remote addresses and paths that no longer exist are passed over, so the first usable entry
    // wins and the ones after it are ignored.
    if (url.isLocalFile() && QFileInfo::exists(url.toLocalFile())) {
      return url.toLocalFile();
    }
  }
  return {};
}

}  // namespace

QStringList documentNameFilters() {
  // QFileDialog takes the patterns from inside the parentheses, so the text before them is only a
  // label.
  return {windowText(kDocumentFilterText) + " (" + QString::fromStdString(documentPatterns()) +
          ")"};
}

QFileDialog* newDocumentChooser(QWidget* parent) {
  // The text also labels a button, where '&' marks the shortcut letter; a window title would show
  // it literally.
  auto* dialog = new QFileDialog(parent, windowText(kChooseDocumentText).remove('&'));
  dialog->setFileMode(QFileDialog::ExistingFile);
  // Only the types the finder reads: any other file would find nothing.
  dialog->setNameFilters(documentNameFilters());
  return dialog;
}

// Each empty hook with a default gets it here, so a caller may replace just some of them. The
// steps after that depend on their order: resources, controls, logic, then the signals that call
// the logic.
MainDlg::MainDlg(MainDlgHooks hooks)
    : QDialog(nullptr), hooks_(std::move(hooks)), units_(QApplication::font()) {
  if (!hooks_.showMessage) {
    hooks_.showMessage = [](QWidget* parent, const QString& caption, const QString& text) {
      QMessageBox box(QMessageBox::Information, caption, text, QMessageBox::Ok, parent);
      box.exec();
    };
  }
  if (!hooks_.confirm) {
    hooks_.confirm = [](QWidget* parent, const QString& caption, const QString& text) {
      QMessageBox box(QMessageBox::Question, caption, text, QMessageBox::Yes | QMessageBox::No,
                      parent);
      // Qt's own button texts are English; the window's language is Kinfold's.
      box.button(QMessageBox::Yes)->setText(windowText(QT_TRANSLATE_NOOP("Kinfold", "&Ja")));
      box.button(QMessageBox::No)->setText(windowText(QT_TRANSLATE_NOOP("Kinfold", "&Nein")));
      // Return picks No, and the hook gives true only for an explicit Yes.
      box.setDefaultButton(QMessageBox::No);
      return box.exec() == QMessageBox::Yes;
    };
  }
  if (!hooks_.startWorker) {
    // The default drops the worker kind and starts all work the same way.
    hooks_.startWorker = [](WorkerKind, std::function<void()> work) {
      tessaly::startWorker(std::move(work));
    };
  }
  if (!hooks_.quit) {
    // Ends the event loop in main, whose exec() then returns this code.
    hooks_.quit = [](int code) { QCoreApplication::exit(code); };
  }
  if (!hooks_.chooseFolder) {
    hooks_.chooseFolder = [](QWidget* parent) {
      return QFileDialog::getExistingDirectory(parent, windowText(kChooseFolderText).remove('&'));
    };
  }
  if (!hooks_.chooseDocument) {
    hooks_.chooseDocument = [](QWidget* parent) {
      // The pointer deletes the dialog when the hook returns; otherwise it would live on as a
      // child of the parent until that is destroyed. Cancelling yields an empty path.
      std::unique_ptr<QFileDialog> dialog(newDocumentChooser(parent));
      return dialog->exec() == QDialog::Accepted && !dialog->selectedFiles().isEmpty()
                 ? dialog->selectedFiles().first()
                 : QString();
    };
  }
  // Must come before createControls, which loads the window icon from these resources.
  initWindowResources();
  createControls();
  MainDlgView& view = *this;  // a private base: only MainDlg itself hands it out
  // The logic gets references to both lists, so they must have been created by now.
  logic_ = std::make_unique<MainDlgLogic>(view, *dbList_, *resultList_);
  searchTimer_.setInterval(kSearchTimerMs);
  connect(&searchTimer_, &QTimer::timeout, this, [this] { logic_->onSearchTimer(); });
  connect(threshold_, &QComboBox::currentIndexChanged, this,
          [this] { logic_->onThresholdChanged(); });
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

  quitButton_ = new QPushButton(windowText(kQuitButtonText), this);
  dbListFrame_ = new QGroupBox(this);
  dbList_ = new HtmlListBox(kIdDbList, this);
  resultFrame_ = new QGroupBox(this);
  resultList_ = new HtmlListBox(kIdResultList, this);
  dbName_ = new QLineEdit(this);
  removeButton_ = new QPushButton(windowText(kRemoveDbButtonText), this);
  dbFrame_ = new QGroupBox(this);
  // Created after the name field and the remove button, the frame would lie above them and take
  // their mouse clicks; lowering puts it behind its siblings.
  dbFrame_->lower();
  buildButton_ = new QPushButton(windowText(kUpdateDbButtonText), this);
  buildButton_->setEnabled(false);
  pathField_ = new QLineEdit(this);
  progress_ = new QProgressBar(this);
  progress_->setTextVisible(false);
  threshold_ = new QComboBox(this);
  threshold_->setMaxVisibleItems(11);
  // Comes after the result list, so the panel stacks above it, and before the layout and the
  // button loop below, so it is placed and its buttons are covered too.
  createChooser();
  layoutControls();

  // No button is the default: Return in a field or a list must not end the window or
  // start anything. A focused button is still pressed with the space bar.
  for (QPushButton* button : findChildren<QPushButton*>()) {
    // A push button inside a QDialog is auto-default unless told otherwise, and findChildren also
    // reaches the buttons nested in the chooser panel.
    button->setAutoDefault(false);
    button->setDefault(false);
  }

  connect(quitButton_, &QPushButton::clicked, this, [this] { closeWith(kIdQuit); });
  // logic_ is still null while the controls are being made; the handlers read it only on a click,
  // after the constructor has set it.
  connect(removeButton_, &QPushButton::clicked, this, [this] { logic_->onRemoveDb(); });
  connect(buildButton_, &QPushButton::clicked, this, [this] { logic_->onBuildDb(); });
  // This hook has no default: when it is empty, the lists keep their own way of opening links.
  if (hooks_.openLink) {
    resultList_->setLinkOpener(hooks_.openLink);
    dbList_->setLinkOpener(hooks_.openLink);
  }

  // Centred on the screen's work area.
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    QRect area = screen->availableGeometry();
    // Uses the size set above, so it must follow the resize. With the centre at (960, 540), a 700
    // by 400 window gets its corner at (610, 340).
    move(area.center() - QPoint(width() / 2, height() / 2));
  }
}

void MainDlg::createChooser() {
  chooser_ = new QFrame(this);
  static_cast<QFrame*>(chooser_)->setFrameStyle(QFrame::StyledPanel);
  // A child widget paints no background of its own by default, so the result list underneath would
  // show through.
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
  // The outer layout takes over the button row, and chooser_ owns the widgets, so nothing here
  // needs deleting by hand.
  layout->addLayout(buttons);
  layout->addStretch();
  connect(folder, &QPushButton::clicked, this, [this] { choose(ChoiceKind::kFolder); });
  connect(document, &QPushButton::clicked, this, [this] { choose(ChoiceKind::kDocument); });
  chooser_->hide();
}

// Runs once from createControls and again on each resize. Every rectangle is worked out from the
// current window size, not from the previous position, so repeated resizing adds no rounding
// drift.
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
  // The panel takes the same rectangle as the result list and covers it whenever it is visible.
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
  // By the time this event arrives, size() already gives the new size, which layoutControls reads.
  QDialog::resizeEvent(event);
  layoutControls();
}

// Maps a control id to its widget. The frames and the chooser have no id here, and an unknown id
// gives null, which the caller must expect.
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
  logic_->initFromCommandLine(commandLine);
}

bool MainDlg::startWith(const QString& path) {
  // The logic takes paths as bytes, so the name is encoded the way Qt encodes file names. An empty
  // path gives false without reaching the logic.
  return !path.isEmpty() && logic_->startWith(QFile::encodeName(path).toStdString());
}

void MainDlg::dragEnterEvent(QDragEnterEvent* event) {
  // Qt delivers a drop only after the drag was accepted on entry, so leaving the event alone here
  // refuses the drop as well.
  if (logic_->choosing() && !logic_->closed() && !droppedPath(event->mimeData()).isEmpty()) {
    event->acceptProposedAction();
  }
}

void MainDlg::dropEvent(QDropEvent* event) {
  const QString path = droppedPath(event->mimeData());
  // The choice may have been made while the drag was under way, so the state is asked again.
  if (logic_->choosing() && !path.isEmpty()) {
    event->acceptProposedAction();
    startWith(path);
  }
}

// QDialog calls this for Escape. The base version is not called, as it would hide the window at
// once and bypass the logic.
void MainDlg::reject() { logic_->closeWith(kIdCancel); }

void MainDlg::closeEvent(QCloseEvent* event) {
  // Has to run before stopping() is asked, because closing is what can put a running build into
  // that state. QDialog::closeEvent is left out since it would call reject() and so close a second
  // time.
  logic_->closeWith(kIdCancel);
  // While a build stops, the window stays and says so; it goes when the build has ended.
  if (logic_->stopping()) {
    event->ignore();
  } else {
    event->accept();
  }
}

}  // namespace tessaly
