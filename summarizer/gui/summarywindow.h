// SPDX-License-Identifier: GPL-3.0-or-later
// SummaryWindow: the summary of one document, with its length and order adjustable, its
// title and language, and buttons to open the document and copy the summary.
#pragma once

#include <QDialog>
#include <QLocale>
#include <QString>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "summarizer/gui/summarysource.h"
#include "summarizer/gui/summarytexts.h"
#include "summarizer/summarychoice.h"

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QStackedWidget;
class QThread;

namespace tessaly {

struct ScoredDocument;

// What the window asks of the desktop; tests replace it.
struct SummaryWindowHooks {
  // Opens a document (file-system bytes) with the desktop's handler; the outcome scale of
  // platform/desktop.h. Runs on a thread of its own, since a handler may take its time.
  std::function<int(const std::string&)> openDocument;
};

class SummaryWindow : public QDialog {
  Q_OBJECT

 public:
  // Which sentences the spin box counts.
  enum class Unit { kSentences = 0, kPercent = 1 };
  enum class Order { kBestFirst = 0, kDocumentOrder = 1 };
  // The length the window starts with: the summarizer program's default count.
  static constexpr int kStartSentences = 3;

  // Starts reading and scoring source.documentPath on a worker thread at once; the
  // window shows a working message until the summary is there. Empty hooks use the
  // desktop (platform/desktop.h).
  explicit SummaryWindow(SummarySource source, const QLocale& locale = QLocale(),
                         SummaryWindowHooks hooks = {}, QWidget* parent = nullptr);
  // Waits for the scoring thread: it works on records this window owns.
  ~SummaryWindow() override;

  // True until the scoring thread's result is shown (a summary or a message); it is
  // shown from the event loop, never during construction.
  bool isScoring() const;
  // The summary as shown: sentences separated by an empty line; empty while scoring or
  // when there is none.
  QString summaryText() const;
  // The message shown instead of a summary; empty when a summary is shown.
  QString message() const;
  // True once the scoring has ended without a summary: the document was not found or
  // cannot be read, is of a type that is not read, or holds no sentence. message() then
  // says which. A length that leaves no sentence is the user's choice, not a failure.
  bool documentFailed() const { return documentFailed_; }

  QSpinBox* lengthBox() const { return length_; }
  QComboBox* unitBox() const { return unit_; }
  QComboBox* orderBox() const { return order_; }
  QPushButton* openButton() const { return open_; }
  QPushButton* copyButton() const { return copy_; }
  QPushButton* closeButton() const { return close_; }
  QLabel* titleLabel() const { return title_; }
  QLabel* detailsLabel() const { return details_; }

 signals:
  // The scoring has ended: a summary or a message is shown.
  void scoringFinished();
  // The desktop handler reported on an open request; outcome as in platform/desktop.h.
  void openFinished(int outcome);

 private:
  void buildLayout();
  void showScored();
  void showMessage(const QString& text);
  QString notCreatedMessage() const;
  void unitChanged();
  void updateSummary();
  void copySummary();
  void openDocument();
  int quota() const;

  SummarySource source_;
  const SummaryTexts& texts_;
  SummaryWindowHooks hooks_;
  std::shared_ptr<ScoredDocument> scored_;
  QThread* scoring_ = nullptr;
  bool scoredShown_ = false;  // showScored has run
  bool documentFailed_ = false;
  std::vector<SummarySentence> bestFirst_;
  int sentenceCount_ = 0;
  Unit lengthUnit_ = Unit::kSentences;  // what the number in length_ counts

  QLabel* title_ = nullptr;
  QLabel* details_ = nullptr;
  QSpinBox* length_ = nullptr;
  QComboBox* unit_ = nullptr;
  QComboBox* order_ = nullptr;
  QStackedWidget* pages_ = nullptr;
  QLabel* message_ = nullptr;
  QPlainTextEdit* text_ = nullptr;
  QPushButton* open_ = nullptr;
  QPushButton* copy_ = nullptr;
  QPushButton* close_ = nullptr;
};

}  // namespace tessaly
