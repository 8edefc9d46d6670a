// SPDX-License-Identifier: GPL-3.0-or-later
// The summary window: scoring on a worker thread, the choice again on every change of
// length or order (cheap next to the reading), and the desktop font throughout.
#include "summarizer/gui/summarywindow.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QStackedWidget>
#include <QThread>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdio>
#include <optional>

#include "platform/desktop.h"
#include "platform/scratchfile.h"
#include "summarizer/scoreddocument.h"
#include "textextract/textextract.h"

namespace tessaly {
namespace {

// A window of about this many average letters across and lines down fits a summary of
// a few sentences without scrolling and leaves the desktop around it.
constexpr int kWindowLetters = 76;
constexpr int kWindowLines = 26;

QPushButton* makeButton(const QString& text, QWidget* parent) {
  auto* button = new QPushButton(text, parent);
  // Enter in the length box must not press a button, least of all Close.
  button->setAutoDefault(false);
  return button;
}

}  // namespace

SummaryWindow::SummaryWindow(SummarySource source, const QLocale& locale,
                             SummaryWindowHooks hooks, QWidget* parent)
    : QDialog(parent),
      source_(std::move(source)),
      texts_(summaryTextsFor(locale)),
      hooks_(std::move(hooks)),
      scored_(std::make_shared<ScoredDocument>()) {
  if (!hooks_.openDocument) hooks_.openDocument = platform::openWithDesktopHandler;
  setLocale(locale);
  buildLayout();

  // Converters and long documents take seconds; the window stays responsive meanwhile.
  // The thread shares only scored_, which the window reads after the thread has ended.
  scoring_ = QThread::create([scored = scored_, source = source_] {
    // The converter writes into a scratch file of this reading alone, removed when the
    // reading is over; without one, a document that needs a converter gets no summary.
    std::optional<platform::ScratchFile> scratch;
    if (usesConverter(source.documentPath, ExtensionTable::Summarizer)) {
      std::string reason;
      scratch = platform::ScratchFile::create(source.scratchPattern, reason);
      if (!scratch) {
        std::fprintf(stderr, "tessaly-summary: no scratch file for the converter beside %s: %s\n",
                     source.scratchPattern.c_str(), reason.c_str());
      }
    }
    *scored = scoreDocument(source.programFolder, source.documentPath,
                            scratch ? scratch->path() : std::string(), std::string());
  });
  connect(scoring_, &QThread::finished, this, &SummaryWindow::showScored);
  scoring_->start();
}

SummaryWindow::~SummaryWindow() {
  scoring_->wait();
  delete scoring_;
}

void SummaryWindow::buildLayout() {
  const QString path = QFile::decodeName(source_.documentPath.c_str());
  const QString fileName = QFileInfo(path).fileName();
  setWindowTitle(texts_.windowTitle.arg(fileName.isEmpty() ? path : fileName));
  setSizeGripEnabled(true);

  title_ = new QLabel(fileName.isEmpty() ? path : fileName, this);
  // The desktop font, bold and a little larger; a font given in pixels has no point size.
  QFont titleFont = title_->font();
  titleFont.setBold(true);
  if (titleFont.pointSizeF() > 0) {
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.25);
  } else if (titleFont.pixelSize() > 0) {
    titleFont.setPixelSize(titleFont.pixelSize() * 5 / 4);
  }
  title_->setFont(titleFont);
  title_->setWordWrap(true);
  title_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  title_->setToolTip(path);
  details_ = new QLabel(this);
  details_->setTextInteractionFlags(Qt::TextSelectableByMouse);

  length_ = new QSpinBox(this);
  length_->setRange(1, 1);
  length_->setValue(1);
  unit_ = new QComboBox(this);
  unit_->addItem(texts_.sentencesUnit);
  unit_->addItem(texts_.percentUnit);
  order_ = new QComboBox(this);
  order_->addItem(texts_.bestFirst);
  order_->addItem(texts_.documentOrder);
  auto* lengthLabel = new QLabel(texts_.lengthLabel, this);
  lengthLabel->setBuddy(length_);
  auto* orderLabel = new QLabel(texts_.orderLabel, this);
  orderLabel->setBuddy(order_);
  auto* controls = new QHBoxLayout;
  controls->addWidget(lengthLabel);
  controls->addWidget(length_);
  controls->addWidget(unit_);
  controls->addSpacing(fontMetrics().averageCharWidth() * 3);
  controls->addWidget(orderLabel);
  controls->addWidget(order_);
  controls->addStretch(1);

  message_ = new QLabel(texts_.working, this);
  message_->setWordWrap(true);
  message_->setAlignment(Qt::AlignCenter);
  message_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  text_ = new QPlainTextEdit(this);
  text_->setReadOnly(true);
  text_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  pages_ = new QStackedWidget(this);
  pages_->addWidget(message_);
  pages_->addWidget(text_);

  open_ = makeButton(texts_.openDocument, this);
  copy_ = makeButton(texts_.copy, this);
  close_ = makeButton(texts_.close, this);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(open_);
  buttons->addWidget(copy_);
  buttons->addStretch(1);
  buttons->addWidget(close_);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(title_);
  layout->addWidget(details_);
  layout->addLayout(controls);
  layout->addWidget(pages_, 1);
  layout->addLayout(buttons);

  for (QWidget* control : {static_cast<QWidget*>(length_), static_cast<QWidget*>(unit_),
                           static_cast<QWidget*>(order_), static_cast<QWidget*>(copy_)}) {
    control->setEnabled(false);
  }
  connect(length_, &QSpinBox::valueChanged, this, &SummaryWindow::updateSummary);
  connect(unit_, &QComboBox::currentIndexChanged, this, &SummaryWindow::unitChanged);
  connect(order_, &QComboBox::currentIndexChanged, this, &SummaryWindow::updateSummary);
  connect(copy_, &QPushButton::clicked, this, &SummaryWindow::copySummary);
  connect(open_, &QPushButton::clicked, this, &SummaryWindow::openDocument);
  connect(close_, &QPushButton::clicked, this, &QDialog::reject);

  const QFontMetrics metrics(font());
  QSize size(metrics.averageCharWidth() * kWindowLetters, metrics.lineSpacing() * kWindowLines);
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    size = size.boundedTo(screen->availableGeometry().size() * 9 / 10);
  }
  resize(size.expandedTo(minimumSizeHint()));
}

bool SummaryWindow::isScoring() const { return !scoredShown_; }

QString SummaryWindow::summaryText() const {
  return pages_->currentWidget() == text_ ? text_->toPlainText() : QString();
}

QString SummaryWindow::message() const {
  return pages_->currentWidget() == message_ ? message_->text() : QString();
}

void SummaryWindow::showScored() {
  scoredShown_ = true;
  const ScoredDocument& scored = *scored_;
  const QString path = QFile::decodeName(source_.documentPath.c_str());
  switch (scored.failure) {
    case ScoringFailure::kNone:
      break;
    case ScoringFailure::kDocumentNotFound:
    case ScoringFailure::kReferenceNotFound:
      documentFailed_ = true;
      showMessage(texts_.notFound.arg(path));
      emit scoringFinished();
      return;
    case ScoringFailure::kNotCreated:
      documentFailed_ = true;
      showMessage(notCreatedMessage());
      emit scoringFinished();
      return;
  }
  const DocumentRecord& document = *scored.document;
  if (document.title && !QString::fromLatin1(document.title->c_str()).simplified().isEmpty()) {
    title_->setText(QString::fromLatin1(document.title->c_str()).simplified());
  }
  sentenceCount_ = document.sentenceCount;
  {
    const QSignalBlocker blocker(length_);
    length_->setRange(1, std::max(1, sentenceCount_));
    length_->setValue(std::min(kStartSentences, std::max(1, sentenceCount_)));
  }
  for (QWidget* control : {static_cast<QWidget*>(length_), static_cast<QWidget*>(unit_),
                           static_cast<QWidget*>(order_), static_cast<QWidget*>(copy_)}) {
    control->setEnabled(true);
  }
  updateSummary();
  emit scoringFinished();
}

QString SummaryWindow::notCreatedMessage() const {
  // Text extraction fails alike for a type it does not read and for a document without
  // text; only the first is told by the name, and the user needs to know which it was.
  if (isRecognisedExtension(source_.documentPath, ExtensionTable::Summarizer)) {
    return texts_.noSummary;
  }
  const QString suffix = QFileInfo(QFile::decodeName(source_.documentPath.c_str())).suffix();
  return suffix.isEmpty() ? texts_.notReadNoExtension : texts_.notRead.arg("." + suffix);
}

void SummaryWindow::showMessage(const QString& text) {
  message_->setText(text);
  pages_->setCurrentWidget(message_);
  copy_->setEnabled(false);
}

int SummaryWindow::quota() const {
  // The unit of the number in the length box, which follows the unit box only once
  // unitChanged has converted the number.
  return lengthUnit_ == Unit::kPercent
             ? percentageQuota(sentenceCount_, length_->value())
             : length_->value();
}

void SummaryWindow::unitChanged() {
  // The new unit starts at the length shown so far, so the summary does not jump.
  const Unit unit = Unit(unit_->currentIndex());
  if (unit == lengthUnit_) return;
  const int shown = quota();
  const QSignalBlocker blocker(length_);
  if (unit == Unit::kPercent) {
    const int count = std::max(1, sentenceCount_);
    length_->setRange(1, 100);
    length_->setValue(std::clamp((shown * 100 + count - 1) / count, 1, 100));
  } else {
    length_->setRange(1, std::max(1, sentenceCount_));
    length_->setValue(std::max(1, shown));
  }
  lengthUnit_ = unit;
  updateSummary();
}

void SummaryWindow::updateSummary() {
  if (!scored_->ok()) return;
  bestFirst_ = chooseSummary(*scored_, quota());
  const std::vector<SummarySentence> shown = order_->currentIndex() == int(Order::kDocumentOrder)
                                                 ? inDocumentOrder(bestFirst_)
                                                 : bestFirst_;
  const QString language = scored_->document->language == 1 ? texts_.languageEnglish
                                                             : texts_.languageGerman;
  details_->setText(texts_.details.arg(language).arg(shown.size()).arg(sentenceCount_));
  if (shown.empty()) {
    showMessage(texts_.nothingChosen);
    return;
  }
  QStringList sentences;
  for (const SummarySentence& sentence : shown) {
    sentences << QString::fromLatin1(sentence.text.data(), qsizetype(sentence.text.size()));
  }
  text_->setPlainText(sentences.join("\n\n"));
  pages_->setCurrentWidget(text_);
  copy_->setEnabled(true);
}

void SummaryWindow::copySummary() {
  QGuiApplication::clipboard()->setText(summaryText());
}

void SummaryWindow::openDocument() {
  // The handler may wait for the program it starts; it runs apart from the window, and
  // its report is dropped when the window is gone by then.
  auto outcome = std::make_shared<int>(0);
  QThread* opener = QThread::create(
      [outcome, open = hooks_.openDocument, path = source_.documentPath] { *outcome = open(path); });
  connect(opener, &QThread::finished, opener, &QObject::deleteLater);
  connect(opener, &QThread::finished, this, [this, outcome] {
    if (*outcome <= 32) {  // the scale of platform/desktop.h: above 32 is success
      auto* box = new QMessageBox(QMessageBox::Warning, windowTitle(),
                                  texts_.openFailed.arg(QFile::decodeName(source_.documentPath.c_str())),
                                  QMessageBox::Ok, this);
      box->setAttribute(Qt::WA_DeleteOnClose);
      box->open();
    }
    emit openFinished(*outcome);
  });
  opener->start();
}

}  // namespace tessaly
