// SPDX-License-Identifier: GPL-3.0-or-later
// The summary window offscreen: the library's summary for each length, unit and order,
// title and language, the messages instead of a summary, copy, open, closing, the two
// languages, and the screenshot for the README.
#include "summarizer/gui/summarywindow.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <memory>
#include <mutex>
#include <vector>

#include "summarizer/scoreddocument.h"
#include "summarizer/summarychoice.h"

using namespace tessaly;

namespace {

// An upper bound, not a delay: the waits that use it return as soon as their condition holds, so a
// large value costs time only when a test fails.
constexpr int kScoringTimeoutMs = 60000;
// Stands in for the program folder in tests whose documents are read without a converter; the
// converter tests build a program folder of their own in the temporary directory.
constexpr const char* kNoFolder = "/nonexistent-tessaly-folder/";

// Builds on the source folder compiled in as a macro, so the samples are found whatever directory
// the test is started from.
std::string sourcePath(const char* relative) {
  return std::string(TESSALY_SOURCE_DIR) + "/" + relative;
}

// The summary the library gives for a quota, joined as the window shows it.
QString librarySummary(const std::string& path, int quota, bool documentOrder) {
  // Scores the document a second time on the calling thread, apart from any window. The tests
  // therefore prove that the window agrees with the library, not that the library picks good
  // sentences.
  ScoredDocument scored = scoreDocument(kNoFolder, path, "", "");
  // A text no summary equals: an empty string here could match the empty summaryText() of a window
  // that failed as well.
  if (!scored.ok()) return "(not scored)";
  std::vector<SummarySentence> sentences = chooseSummary(scored, quota);
  // The choice comes first and the reordering second, so both orders hold the same sentences.
  if (documentOrder) sentences = inDocumentOrder(sentences);
  QStringList texts;
  // The decoding and the separator must match SummaryWindow::updateSummary, since the tests
  // compare the two strings exactly.
  for (const SummarySentence& s : sentences) texts << QString::fromLatin1(s.text.c_str());
  return texts.join("\n\n");
}

}  // namespace

// Drives real windows through their widgets and compares what they show with the library's own
// result. Most tests build a window with makeWindow, wait in scored() until the worker's result
// has come through the event loop, then operate the controls and read the text back at once. Qt
// Test calls init and cleanup around each test function and each data row, so each run has a fresh
// temporary folder and an empty record of opened paths. Windows are locals of the tests and end
// before that folder does.
class SummaryWindowTest : public QObject {
  Q_OBJECT

 private:
  // Held by pointer so that init can replace it for each run; destroying it removes the folder
  // with its contents.
  std::unique_ptr<QTemporaryDir> scratch_;
  // Guards opened_: the open hook appends on the thread SummaryWindow::openDocument starts, while
  // the test reads on the main thread.
  std::mutex openedLock_;
  std::vector<std::string> opened_;

  // A window on path with the locale and an open hook that records and answers outcome.
  std::unique_ptr<SummaryWindow> makeWindow(const std::string& path,
                                            const QLocale& locale = QLocale(QLocale::English),
                                            int openOutcome = 33,
                                            const std::string& ownProgramPath =
                                                std::string(kNoFolder) + "program") {
    SummaryWindowHooks hooks;
    // The outcome is captured by value because the hook runs long after makeWindow has returned;
    // the captured test object outlives its windows.
    hooks.openDocument = [this, openOutcome](const std::string& document) {
      std::lock_guard<std::mutex> guard(openedLock_);
      opened_.push_back(document);
      return openOutcome;
    };
    // The last argument is the folder for scratch files, here the test's own; the program path
    // decides in which folder converters are looked for.
    SummarySource source =
        summarySource(path, std::nullopt, ownProgramPath, scratch_->path().toStdString());
    auto window = std::make_unique<SummaryWindow>(source, locale, hooks);
    // Shown because tests check visibility and send keys and clicks. Returning without waiting
    // leaves the caller free to look at the window while it is still scoring.
    window->show();
    return window;
  }

  // Waits by running the event loop, which the worker's finished signal needs to reach showScored;
  // a plain sleep would leave isScoring() true. True means only that scoring has ended: a document
  // that failed also gives true, so callers check the text or documentFailed() themselves.
  static bool scored(SummaryWindow& window) {
    return QTest::qWaitFor([&] { return !window.isScoring(); }, kScoringTimeoutMs);
  }

 private slots:
  void init() {
    scratch_ = std::make_unique<QTemporaryDir>();
    QVERIFY(scratch_->isValid());
    // One test object serves all runs, and openHandsThePathToTheDesktop compares the whole record
    // with a single path, so a path left from an earlier row would fail it.
    opened_.clear();
  }
  // By now the test's windows are gone, and their destructors have waited for the scoring threads,
  // so no reading still uses the folder.
  void cleanup() { scratch_.reset(); }

  // Uses two windows: the first is destroyed while it may still be scoring, the second is followed
  // to its summary to see the controls come alive.
  void showsTheWorkingMessageUntilScoredAndMayCloseMeanwhile() {
    auto window = makeWindow(sourcePath("samples/docs/en/bicycle-repair.txt"));
    // The result arrives through the event loop, which has not run yet.
    QVERIFY(window->isScoring());
    QCOMPARE(window->message(), QString::fromUtf8("Summarizing the document \u2026"));
    QVERIFY(!window->lengthBox()->isEnabled());
    QVERIFY(!window->copyButton()->isEnabled());
    window.reset();  // waits for the scoring thread, which works on the window's records

    window = makeWindow(sourcePath("samples/docs/en/bicycle-repair.txt"));
    QVERIFY(scored(*window));
    QVERIFY(window->message().isEmpty());
    QVERIFY(window->lengthBox()->isEnabled());
    // Holds only for a document of at least three sentences, since showScored caps the start value
    // at the sentence count.
    QCOMPARE(window->lengthBox()->value(), SummaryWindow::kStartSentences);
  }

  // Gives the length as typed and the quota as the number of sentences expected from it; the two
  // differ only for percentages. The column names must match the QFETCH names in the test.
  void showsTheLibrarySummary_data() {
    QTest::addColumn<QString>("document");
    QTest::addColumn<int>("unit");
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("order");
    QTest::addColumn<int>("quota");
    // The enum values double as combo box indices, because buildLayout adds the entries in the
    // same order.
    const int sentences = int(SummaryWindow::Unit::kSentences);
    const int percent = int(SummaryWindow::Unit::kPercent);
    const int best = int(SummaryWindow::Order::kBestFirst);
    const int inOrder = int(SummaryWindow::Order::kDocumentOrder);
    // en_library.txt has 7 sentences: 30 % gives 2, 100 % all 7.
    QTest::newRow("2 sentences, best first") << "summarizer/testdata/en_library.txt" << sentences << 2 << best << 2;
    QTest::newRow("5 sentences, document order") << "summarizer/testdata/en_library.txt" << sentences << 5 << inOrder << 5;
    QTest::newRow("30 percent") << "summarizer/testdata/en_library.txt" << percent << 30 << best << 2;
    QTest::newRow("100 percent, document order") << "summarizer/testdata/en_library.txt" << percent << 100 << inOrder << 7;
    QTest::newRow("German, umlauts") << "samples/docs/de/fahrradreparatur.txt" << sentences << 4 << inOrder << 4;
    QTest::newRow("HTML") << "samples/docs/en/club-newsletter.htm" << sentences << 6 << best << 6;
  }
  void showsTheLibrarySummary() {
    QFETCH(QString, document);
    QFETCH(int, unit);
    QFETCH(int, length);
    QFETCH(int, order);
    QFETCH(int, quota);
    const std::string path = sourcePath(document.toUtf8().constData());
    auto window = makeWindow(path);
    QVERIFY(scored(*window));
    // The unit must be set before the length. In the sentences unit the box ends at 7 for
    // en_library.txt, so a length of 30 set first would become 7, and the switch to percent would
    // then turn it into 100.
    window->unitBox()->setCurrentIndex(unit);
    window->lengthBox()->setValue(length);
    window->orderBox()->setCurrentIndex(order);
    // Applied at once: no button, no event loop turn.
    const QString expected = librarySummary(path, quota, order == int(SummaryWindow::Order::kDocumentOrder));
    // Keeps the comparison below from passing with two empty strings.
    QVERIFY(!expected.isEmpty());
    QCOMPARE(window->summaryText(), expected);
    // n sentences are joined by n - 1 empty lines, so 5 sentences show 4 separators.
    QCOMPARE(window->summaryText().count("\n\n") + 1, quota);
    // The leading blank keeps a quota of 2 from matching a text such as "12 of".
    QVERIFY(window->detailsLabel()->text().contains(QString(" %1 of ").arg(quota)));
    if (document.contains("fahrradreparatur")) {
      // Latin-1 bytes shown as their characters, never as replacement marks.
      QVERIFY(window->summaryText().contains(QRegularExpression(QString::fromUtf8("[\u00E4\u00F6\u00FC\u00DF]"))));
      // U+FFFD is what decoding lone Latin-1 bytes as UTF-8 would leave behind.
      QVERIFY(!window->summaryText().contains(QChar(0xFFFD)));
    }
  }

  // Lets two windows read one PDF through a shell script that takes the converter's place, then
  // learns from the script's log where each reading had its output written.
  void convertsIntoScratchFilesOfItsOwnThatAreRemoved() {
    // A stand-in PDF converter beside the program: logs its output path, writes HTML.
    QVERIFY(QDir(scratch_->path()).mkpath("program"));
    QVERIFY(QDir(scratch_->path()).mkpath("tmp"));
    const QString log = scratch_->filePath("converter.log");
    QFile converter(scratch_->filePath("program/tescvpdf"));
    QVERIFY(converter.open(QIODevice::WriteOnly));
    // The second argument is the output path. The log is appended to, since both windows'
    // converters write to the same one; the output is a single HTML paragraph with one sentence.
    converter.write(("#!/bin/sh\nprintf '%s\\n' \"$2\" >> '" + log.toStdString() +
                     "'\nprintf '<p>The annual report shows that the library lent more books "
                     "than ever.</p>' > \"$2\"\n")
                        .c_str());
    // Closing writes out the buffered script and must come before it is run: Linux refuses to
    // execute a file that is still open for writing.
    converter.close();
    QVERIFY(converter.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    QFile pdf(scratch_->filePath("report.pdf"));
    QVERIFY(pdf.open(QIODevice::WriteOnly));
    // The script never looks at its input, so a bare header is enough.
    pdf.write("%PDF-1.4");
    pdf.close();

    // Two windows on one document at once: each reading has its own scratch file.
    std::vector<std::unique_ptr<SummaryWindow>> windows;
    // Both windows exist before either is waited for, so their readings can overlap. Their sources
    // are built from equal arguments; any difference in the output paths comes from creating the
    // scratch files.
    for (int i = 0; i < 2; ++i) {
      SummarySource source =
          summarySource(pdf.fileName().toStdString(), std::nullopt,
                        scratch_->filePath("program/tessaly-summary").toStdString(),
                        scratch_->filePath("tmp").toStdString());
      windows.push_back(std::make_unique<SummaryWindow>(source, QLocale(QLocale::English)));
    }
    for (auto& window : windows) {
      QVERIFY(scored(*window));
      // One sentence although the start length is 3: the length box is capped at the document's
      // sentence count.
      QCOMPARE(window->summaryText(),
               QString("The annual report shows that the library lent more books than ever."));
    }
    QFile written(log);
    QVERIFY(written.open(QIODevice::ReadOnly));
    // Each converter run logs one line; skipping empty parts drops the piece after the last line
    // break, which would otherwise count as a third.
    const QStringList outputs = QString::fromLocal8Bit(written.readAll()).split('\n', Qt::SkipEmptyParts);
    QCOMPARE(outputs.size(), 2);
    QVERIFY(outputs[0] != outputs[1]);
    for (const QString& output : outputs) {
      QVERIFY2(output.startsWith(scratch_->filePath("tmp/tescvsum-")), qPrintable(output));
      // The windows are still alive here. The scratch file belongs to the worker's function and
      // goes when that returns, before the finished signal that scored() waits for.
      QVERIFY2(!QFileInfo::exists(output), qPrintable(output));
    }
  }

  void typingALengthAppliesItWithoutClosing() {
    const std::string path = sourcePath("summarizer/testdata/en_library.txt");
    auto window = makeWindow(path);
    QVERIFY(scored(*window));
    QCOMPARE(window->lengthBox()->maximum(), 7);
    QSpinBox* box = window->lengthBox();
    box->setFocus();
    // Without the selection the 5 would join the 3 already there to make a two-digit number,
    // beyond the maximum of 7.
    box->selectAll();
    // A spin box reports its value at each keystroke by default, so the summary follows before
    // Enter is pressed.
    QTest::keyClicks(box, "5");
    QCOMPARE(window->summaryText(), librarySummary(path, 5, false));
    // In a QDialog, Enter presses an auto-default button if there is one; makeButton switches that
    // off, and this check would catch its loss.
    QTest::keyClick(box, Qt::Key_Return);
    QVERIFY(window->isVisible());
    // The order box switches the same sentences around.
    window->orderBox()->setCurrentIndex(int(SummaryWindow::Order::kDocumentOrder));
    QCOMPARE(window->summaryText(), librarySummary(path, 5, true));
  }

  // Follows one window through sentences, percent and back. unitChanged rounds up, (3 * 100 + 6) /
  // 7 = 43, because the quota rounds down: 42 % of 7 is 2.94 and would lose a sentence, while 43 %
  // is 3.01 and keeps all three.
  void switchingTheUnitKeepsTheLength() {
    const std::string path = sourcePath("summarizer/testdata/en_library.txt");
    auto window = makeWindow(path);
    QVERIFY(scored(*window));
    const QString three = window->summaryText();
    QCOMPARE(three, librarySummary(path, 3, false));
    window->unitBox()->setCurrentIndex(int(SummaryWindow::Unit::kPercent));
    // 3 of 7 sentences: 43 %, which gives 3 again.
    QCOMPARE(window->lengthBox()->maximum(), 100);
    QCOMPARE(window->lengthBox()->value(), 43);
    QCOMPARE(window->summaryText(), three);
    window->lengthBox()->setValue(100);
    QCOMPARE(window->summaryText(), librarySummary(path, 7, false));
    // Going back takes the quota in force, 100 % of 7, as the new number and narrows the range to
    // 1 to 7 again.
    window->unitBox()->setCurrentIndex(int(SummaryWindow::Unit::kSentences));
    QCOMPARE(window->lengthBox()->maximum(), 7);
    QCOMPARE(window->lengthBox()->value(), 7);
    // 10 % of 7 sentences is none: a message, and nothing to copy.
    window->unitBox()->setCurrentIndex(int(SummaryWindow::Unit::kPercent));
    window->lengthBox()->setValue(10);
    // The text widget still holds the former summary; summaryText() is empty because the message
    // page is in front.
    QVERIFY(window->summaryText().isEmpty());
    QCOMPARE(window->message(),
             QString("At this length no sentence is left. Choose a greater length."));
    QVERIFY(!window->copyButton()->isEnabled());
    QVERIFY(!window->documentFailed());  // the user's choice, not a failure
    // 15 % of 7 is 1.05, so one sentence returns, which shows that the window finds its way back
    // from the message.
    window->lengthBox()->setValue(15);
    QCOMPARE(window->summaryText(), librarySummary(path, 1, false));
    QVERIFY(window->copyButton()->isEnabled());
  }

  // The %1 in the details stays open for the document's sentence count, which the test fills in.
  // The fixed 3 is the start length, so each document here needs at least three sentences.
  void showsTitleAndLanguage_data() {
    QTest::addColumn<QString>("document");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("details");
    QTest::newRow("HTML title") << "summarizer/testdata/en_garden.htm"
                                << "Planting a small vegetable garden"
                                << QString::fromUtf8("Language: English \u00B7 3 of %1 sentences");
    QTest::newRow("Latin-1 title") << "samples/docs/de/vereinsnachrichten.htm"
                                   << QString::fromUtf8("Vereinsnachrichten TSV Gr\u00FCnwiesen - Herbstausgabe")
                                   << QString::fromUtf8("Language: German \u00B7 3 of %1 sentences");
    QTest::newRow("no title: the file name") << "summarizer/testdata/de_bahnreise.txt"
                                             << "de_bahnreise.txt"
                                             << QString::fromUtf8("Language: German \u00B7 3 of %1 sentences");
    QTest::newRow("English text") << "summarizer/testdata/en_library.txt" << "en_library.txt"
                                  << QString::fromUtf8("Language: English \u00B7 3 of %1 sentences");
  }
  void showsTitleAndLanguage() {
    QFETCH(QString, document);
    QFETCH(QString, title);
    QFETCH(QString, details);
    const std::string path = sourcePath(document.toUtf8().constData());
    auto window = makeWindow(path);
    QVERIFY(scored(*window));
    QCOMPARE(window->titleLabel()->text(), title);
    // Scored again only to learn the sentence count, so the rows need not repeat a number that
    // changes with the sample.
    ScoredDocument scoredDocument = scoreDocument(kNoFolder, path, "", "");
    QCOMPARE(window->detailsLabel()->text(), details.arg(scoredDocument.document->sentenceCount));
    // The window title keeps the file name even where the document has a title of its own;
    // showScored changes only the label.
    QCOMPARE(window->windowTitle(),
             QString::fromUtf8("Summary \u2013 ") + QFileInfo(document).fileName());
  }

  void showsAMessageWhenThereIsNoSummary_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");  // empty name: not created
    QTest::addColumn<QString>("message");
    const QString notFound = "The document %1 was not found or cannot be read.";
    const QString none =
        "This document gives no summary: it holds no text that can be cut into sentences.";
    const QByteArray text("The garden needs rain. The roses bloom in June.");
    // A null QByteArray means that no file is created, while QByteArray("") is empty but not null
    // and gives a file of zero bytes.
    QTest::newRow("missing") << "missing.txt" << QByteArray() << notFound;
    QTest::newRow("a folder") << "" << QByteArray() << notFound;
    QTest::newRow("empty") << "empty.txt" << QByteArray("") << none;
    QTest::newRow("blanks only") << "blank.txt" << QByteArray(" \n\t\n   \n") << none;
    // Sentences in a type that is not read: the type is the cause, not the text.
    // Every type the summarizer reads is named, as the user sees it.
    const QString types =
        ".htm, .html, .xml, .txt, .pdf, .doc, .docx, .docm, .dotx, .dotm, .xlsx, .xlsm, "
        ".xltx, .xltm, .pptx, .pptm, .potx, .potm, .odt, .ott, .ods, .ots, .odp, .otp, "
        ".epub, .rtf, .md, .markdown, .eml and .mbox files.";
    // The test looks for this row's name to save its picture, so the name must change in both
    // places.
    QTest::newRow("unsupported type")
        << "notes.pages" << text
        << "Tessaly does not read documents of the type .pages. It reads " + types;
    QTest::newRow("no extension")
        << "README" << text
        << "Tessaly does not read this document: its name has no extension that tells its "
           "type. Tessaly reads " + types;
    // A missing document of such a type is missing first.
    QTest::newRow("missing, unsupported type") << "gone.pages" << QByteArray() << notFound;
  }
  void showsAMessageWhenThereIsNoSummary() {
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(QString, message);
    // An empty name makes the temporary folder itself the document.
    const QString path = name.isEmpty() ? scratch_->path() : scratch_->filePath(name);
    if (!content.isNull()) {
      // The file is a local of this block, so it is closed and written out before the window
      // starts to read it.
      QFile file(path);
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write(content);
    }
    auto window = makeWindow(QFile::encodeName(path).toStdString());
    QVERIFY(scored(*window));
    // Only the not-found text carries the path; QString::arg on a text without a place marker
    // would print a warning.
    QCOMPARE(window->message(), message.contains("%1") ? message.arg(path) : message);
    QVERIFY(window->documentFailed());  // the program's exit code
    if (QByteArray(QTest::currentDataTag()) == "unsupported type") {
      // The longest message, to look at: it wraps within the window.
      QTest::qWait(0);
      QVERIFY(window->grab().save(QString(TESSALY_BINARY_DIR) + "/summary-unsupported.png"));
    }
    QVERIFY(window->summaryText().isEmpty());
    QVERIFY(!window->copyButton()->isEnabled());
    // showScored returns on a failure before it enables the controls, so they stay as buildLayout
    // left them. The open button is never disabled.
    QVERIFY(!window->lengthBox()->isEnabled());
    QVERIFY(window->openButton()->isEnabled());
  }

  void copyPutsTheShownSummaryOnTheClipboard() {
    auto window = makeWindow(sourcePath("samples/docs/de/fahrradreparatur.txt"));
    QVERIFY(scored(*window));
    // A known text beforehand makes a click that copies nothing fail, instead of passing on what
    // the clipboard happened to hold.
    QGuiApplication::clipboard()->setText("before");
    window->orderBox()->setCurrentIndex(int(SummaryWindow::Order::kDocumentOrder));
    QTest::mouseClick(window->copyButton(), Qt::LeftButton);
    QCOMPARE(QGuiApplication::clipboard()->text(), window->summaryText());
    // Shows that several sentences were copied, and rules out that two empty strings were compared
    // above.
    QVERIFY(QGuiApplication::clipboard()->text().contains("\n\n"));
  }

  // Outcomes above 32 count as success, so 33 must stay silent while 31 and 2 must bring up the
  // warning.
  void openHandsThePathToTheDesktop_data() {
    QTest::addColumn<int>("outcome");
    QTest::addColumn<bool>("warns");
    QTest::newRow("opened") << 33 << false;
    QTest::newRow("no program for the type") << 31 << true;
    QTest::newRow("no handler at all") << 2 << true;
  }
  void openHandsThePathToTheDesktop() {
    QFETCH(int, outcome);
    QFETCH(bool, warns);
    // A name with a blank and a Latin-1 byte: the path goes over as one argument, as is.
    const std::string bytes = scratch_->path().toStdString() + "/Bericht M\xE4rz.txt";
    {
      // Opened with the C library because it takes the name as raw bytes; the byte E4 standing
      // alone is not valid UTF-8.
      std::FILE* file = std::fopen(bytes.c_str(), "wb");
      QVERIFY(file != nullptr);
      std::fputs("The report of the month is short. It has two sentences only.\n", file);
      std::fclose(file);
    }
    auto window = makeWindow(bytes, QLocale(QLocale::English), outcome);
    QVERIFY(scored(*window));
    // The spy must exist before the click, or a quick answer could go uncounted.
    QSignalSpy finished(window.get(), &SummaryWindow::openFinished);
    QTest::mouseClick(window->openButton(), Qt::LeftButton);
    QVERIFY(finished.wait(kScoringTimeoutMs));
    QCOMPARE(finished.at(0).at(0).toInt(), outcome);
    {
      std::lock_guard<std::mutex> guard(openedLock_);
      // Comparing the whole record shows that the hook ran exactly once and got the bytes
      // unchanged.
      QCOMPARE(opened_, std::vector<std::string>{bytes});
    }
    // The window creates the box before it emits openFinished, so after the wait its absence is
    // final. It is opened without blocking, which lets the test go on.
    auto* box = window->findChild<QMessageBox*>();
    QCOMPARE(box != nullptr, warns);
    if (box != nullptr) {
      QVERIFY(box->text().contains("could not be opened"));
      QVERIFY(box->text().contains(QFile::decodeName(bytes.c_str())));
      box->close();
    }
    std::remove(bytes.c_str());  // QTemporaryDir cannot name a file whose name is no UTF-8
  }

  void escapeAndCloseEndTheWindow_data() {
    QTest::addColumn<bool>("escape");
    QTest::newRow("Escape") << true;
    QTest::newRow("Close button") << false;
  }
  void escapeAndCloseEndTheWindow() {
    QFETCH(bool, escape);
    auto window = makeWindow(sourcePath("summarizer/testdata/en_library.txt"));
    QVERIFY(scored(*window));
    // With the focus in the length box, Escape has to get past the spin box to reach the dialog.
    window->lengthBox()->setFocus();
    if (escape) {
      QTest::keyClick(window->lengthBox(), Qt::Key_Escape);
    } else {
      QTest::mouseClick(window->closeButton(), Qt::LeftButton);
    }
    QVERIFY(!window->isVisible());
    // The Close button is connected to reject, so both ways end with the same result. Closing only
    // hides the dialog, which can still be asked.
    QCOMPARE(window->result(), int(QDialog::Rejected));
  }

  void speaksTheLanguageOfTheLocale_data() {
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("windowTitle");
    QTest::addColumn<QString>("open");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("details");
    // The entries follow the columns: window title, open button, unit, details. The ampersand
    // marks the button's shortcut letter.
    const QString german[] = {QString::fromUtf8("Zusammenfassung \u2013 en_library.txt"),
                              QString::fromUtf8("Dokument \u00F6&ffnen"),
                              QString::fromUtf8("S\u00E4tze"),
                              QString::fromUtf8("Sprache: Englisch \u00B7 3 von 7 S\u00E4tzen")};
    const QString english[] = {QString::fromUtf8("Summary \u2013 en_library.txt"),
                               "&Open document", "sentences",
                               QString::fromUtf8("Language: English \u00B7 3 of 7 sentences")};
    QTest::newRow("de_DE") << QLocale("de_DE") << german[0] << german[1] << german[2] << german[3];
    // With fr_FR below, this shows the rule: the language decides and not the country, and any
    // language but German gets English.
    QTest::newRow("de_AT") << QLocale("de_AT") << german[0] << german[1] << german[2] << german[3];
    QTest::newRow("en_GB") << QLocale("en_GB") << english[0] << english[1] << english[2] << english[3];
    QTest::newRow("fr_FR") << QLocale("fr_FR") << english[0] << english[1] << english[2] << english[3];
  }
  void speaksTheLanguageOfTheLocale() {
    QFETCH(QLocale, locale);
    QFETCH(QString, windowTitle);
    QFETCH(QString, open);
    QFETCH(QString, unit);
    QFETCH(QString, details);
    auto window = makeWindow(sourcePath("summarizer/testdata/en_library.txt"), locale);
    QVERIFY(scored(*window));
    QCOMPARE(window->windowTitle(), windowTitle);
    QCOMPARE(window->openButton()->text(), open);
    QCOMPARE(window->unitBox()->itemText(0), unit);
    // The document stays English under each locale; the German window names it "Englisch", so the
    // two languages are independent.
    QCOMPARE(window->detailsLabel()->text(), details);
  }

  // A Word document goes through its converter in the program folder: the window shows
  // sentences of the text the document was made from (a pandoc copy of a sample).
  void summarizesAWordDocumentThroughItsConverter() {
    const QString programs = scratch_->filePath("program");
    QVERIFY(QDir().mkpath(programs));
    // The real converter is copied under its own file name into the folder the window is told its
    // program lives in. QFile::copy takes over the permissions, so the copy can be run.
    QVERIFY(QFile::copy(TESCVOOX_PROGRAM, programs + "/" + QFileInfo(TESCVOOX_PROGRAM).fileName()));
    auto window = makeWindow(sourcePath("converters/testdata/ooxml/fahrradreparatur.pandoc.docx"),
                             QLocale(QLocale::German), 33, programs.toStdString() + "/tessaly-summary");
    QVERIFY(scored(*window));
    QVERIFY(!window->documentFailed());
    window->lengthBox()->setValue(3);
    const QStringList sentences = window->summaryText().split("\n\n");
    QCOMPARE(sentences.size(), 3);
    QFile original(QString::fromStdString(sourcePath("samples/docs/de/fahrradreparatur.txt")));
    QVERIFY(original.open(QIODevice::ReadOnly));
    // Line breaks may fall elsewhere after the conversion, so both sides have their white space
    // collapsed before each sentence is searched for.
    const QString text = QString::fromLatin1(original.readAll()).simplified();
    for (const QString& sentence : sentences) {
      QVERIFY2(text.contains(sentence.simplified()), qPrintable(sentence));
    }
    // Lets pending layout and paint events run before the picture is taken.
    QTest::qWait(0);
    QVERIFY(window->grab().save(QString(TESSALY_BINARY_DIR) + "/summary-docx.png"));
  }

  void fitsItsTextAndTakesTheScreenshot() {
    auto window = makeWindow(sourcePath("samples/docs/en/club-newsletter.htm"));
    QVERIFY(scored(*window));
    window->lengthBox()->setValue(4);
    // Resizable, and wide enough for the controls and a readable line.
    QVERIFY(window->isSizeGripEnabled());
    // A window of fixed size has equal minimum and maximum sizes.
    QVERIFY(window->minimumSize() != window->maximumSize());
    QVERIFY(window->width() >= window->minimumSizeHint().width());
    // Lower than the 76 letters buildLayout asks for, since the window is also held to nine tenths
    // of the screen.
    QVERIFY(window->width() >= window->fontMetrics().averageCharWidth() * 60);
    QTest::qWait(0);
    QVERIFY(window->grab().save(QString(TESSALY_BINARY_DIR) + "/summary.png"));
  }
};

// Supplies main() with the application object and runs the private slots. The class is declared in
// a .cpp file, so its generated moc code has to be included below.
QTEST_MAIN(SummaryWindowTest)
#include "summarywindow_test.moc"
