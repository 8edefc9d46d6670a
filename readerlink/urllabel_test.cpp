// SPDX-License-Identifier: GPL-3.0-or-later
// The reader dialog's link control: target and tooltip, fit to the underlined text,
// colours by state, hover through the mouse capture, and clicks that succeed or fail.
#include "readerlink/urllabel.h"

#include <QApplication>
#include <QLabel>
#include <QTranslator>
#include <memory>
#include <QPushButton>
#include <QTest>

#include "readerlink/readerlinkdlg.h"

using tessaly::CReaderLinkDlg;
using tessaly::CUrlLabel;

// Exercises the link control with real Qt widgets. Qt Test runs the private slots as tests, and a
// slot whose name ends in _data fills the table from which its namesake runs once per row. The
// first test attaches a bare label; the others build the dialog with a fixed target. The click
// test replaces the opener and the error reporter, so that no page opens and no message box blocks
// the run.
class UrlLabelTest : public QObject {
  Q_OBJECT

 private slots:
  void attachedLinkTakesItsTextAsTargetUntilOneIsSet() {
    QWidget parent;
    auto* label = new QLabel("Download starten", &parent);
    label->setGeometry(10, 10, 200, 40);
    CUrlLabel* link = CUrlLabel::attach(label);
    QCOMPARE(link->target(), QString("Download starten"));
    QCOMPARE(link->toolTip(), QString("Download starten"));
    // Setting a target changes the tooltip but leaves the visible text alone.
    link->setTarget("https://reader.test/get");
    QCOMPARE(link->toolTip(), QString("https://reader.test/get"));
    QCOMPARE(link->text(), QString("Download starten"));
  }

  void dialogLinkIsExactlyAsWideAsItsUnderlinedText() {
    CReaderLinkDlg dialog("https://reader.test/get");
    CUrlLabel* link = dialog.link();
    QVERIFY(link->font().underline());
    // Measured with the link's own font, the underlined copy, because that is the font the control
    // fits itself to.
    QFontMetrics metrics(link->font());
    QCOMPARE(link->width(), metrics.horizontalAdvance("Download starten"));
    QCOMPARE(link->height(), metrics.height());
    QCOMPARE(link->cursor().shape(), Qt::PointingHandCursor);
    QCOMPARE(link->target(), QString("https://reader.test/get"));
    QCOMPARE(link->toolTip(), QString("https://reader.test/get"));
    QCOMPARE(dialog.windowTitle(), QString("Tessaly"));
    QCOMPARE(dialog.quitButton()->text(), QString("Beenden"));
    // Only the opening of the message is compared, so the wording after the blank line can change
    // without failing here.
    QVERIFY(dialog.message()->text().startsWith(QString::fromUtf8(
        "Zum Lesen der Tessaly Dokumentationen ben\xC3\xB6tigen Sie einen PDF-Reader.\n\n")));
  }

  // In the desktop's font, whatever its size, the dialog shows its whole text: the
  // message label is as tall as its wrapped text needs, and the link and the button
  // sit below it, inside the dialog, side by side.
  void dialogShowsItsWholeTextInTheDesktopFont_data() {
    QTest::addColumn<int>("pointSize");
    QTest::newRow("8 pt") << 8;
    QTest::newRow("10 pt") << 10;
    QTest::newRow("14 pt") << 14;
    QTest::newRow("20 pt") << 20;
  }
  void dialogShowsItsWholeTextInTheDesktopFont() {
    QFETCH(int, pointSize);
    // The application font is shared by the whole process, so it is kept here and put back in the
    // last line for the tests that follow.
    const QFont desktop = QApplication::font();
    QFont font = desktop;
    font.setPointSize(pointSize);
    // Set before the dialog is constructed, so that the dialog is built under this row's font.
    QApplication::setFont(font);
    CReaderLinkDlg dialog("https://reader.test/get");
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QLabel* message = dialog.message();
    QCOMPARE(message->font().pointSize(), pointSize);
    // The height of 100000 is just ample room: the width alone limits the wrapping, and the result
    // is the height the wrapped text takes.
    const QRect needed = QFontMetrics(message->font())
                             .boundingRect(QRect(0, 0, message->width(), 100000),
                                           Qt::TextWordWrap | Qt::AlignLeft, message->text());
    QVERIFY2(message->height() >= needed.height(),
             qPrintable(QString("%1 < %2").arg(message->height()).arg(needed.height())));
    const QRect inside = dialog.rect();
    // The three pointers have different types, and a braced list in a range loop needs one common
    // type, hence the casts to QWidget.
    for (QWidget* widget : {static_cast<QWidget*>(message), static_cast<QWidget*>(dialog.link()),
                            static_cast<QWidget*>(dialog.quitButton())}) {
      QVERIFY2(inside.contains(widget->geometry()), widget->metaObject()->className());
    }
    QVERIFY(dialog.link()->y() > message->geometry().bottom());
    QVERIFY(dialog.quitButton()->y() > message->geometry().bottom());
    // right() is the last column inside the link, so a strict comparison means that the two do not
    // share a column.
    QVERIFY(dialog.link()->geometry().right() < dialog.quitButton()->x());
    QVERIFY(dialog.quitButton()->height() >= dialog.quitButton()->sizeHint().height());
    // One row is enough for a picture of the dialog, which is saved in the build directory.
    if (pointSize == 14) {
      dialog.grab().save(QString(TESSALY_BINARY_DIR) + "/readerlink.png");
    }
    QApplication::setFont(desktop);
  }

  // German is the source; other locales get the English texts.
  void textsFollowTheLocale_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("quit");
    QTest::addColumn<QString>("link");
    QTest::newRow("de_DE") << "de_DE" << "Beenden" << "Download starten";
    QTest::newRow("en_GB") << "en_GB" << "Quit" << "Start download";
  }
  void textsFollowTheLocale() {
    QFETCH(QString, locale);
    QFETCH(QString, quit);
    QFETCH(QString, link);
#ifndef TESSALY_TRANSLATED
    // The German row still runs without a translation, because its texts are the source texts.
    if (!locale.startsWith("de")) QSKIP("built without Qt's Linguist tools: no English translation");
#endif
    // Declared before the dialog, the translator is destroyed after it. Deleting a QTranslator
    // also removes it from the application, so the next row does not inherit it.
    std::unique_ptr<QTranslator> translator(tessaly::installReaderLinkTranslator(QLocale(locale)));
    CReaderLinkDlg dialog("https://reader.test/get");
    QCOMPARE(dialog.quitButton()->text(), quit);
    QCOMPARE(dialog.link()->text(), link);
    // The fit has to use the translated text; a width measured from the German one would fail the
    // en_GB row.
    QCOMPARE(dialog.link()->width(), QFontMetrics(dialog.link()->font()).horizontalAdvance(link));
    QVERIFY(dialog.link()->geometry().right() < dialog.quitButton()->x());
  }

  void hoverColoursTheLinkWhileTheMouseIsOverIt() {
    CReaderLinkDlg dialog("https://reader.test/get");
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    CUrlLabel* link = dialog.link();
    QCOMPARE(link->currentColor(), QColor(0, 0, 238));
    QTest::mouseMove(link, QPoint(2, 2));
    // The move may arrive only after events are processed, so the check is retried instead of made
    // once.
    QTRY_VERIFY(link->isOver());
    QCOMPARE(link->currentColor(), link->hoverColor());
    QCOMPARE(QWidget::mouseGrabber(), link);
    QCOMPARE(link->palette().color(QPalette::WindowText), link->hoverColor());
    // Leaving the text: the capture shows the move outside and the colour goes back.
    QTest::mouseMove(link, QPoint(link->width() + 20, 2));
    QTRY_VERIFY(!link->isOver());
    QVERIFY(QWidget::mouseGrabber() == nullptr);
    QCOMPARE(link->currentColor(), QColor(0, 0, 238));
  }

  void clicksMarkVisitedOrReportTheFailure() {
    CReaderLinkDlg dialog("https://reader.test/get");
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    CUrlLabel* link = dialog.link();
    QStringList opened;
    int outcome = 42;
    QStringList reports;
    // The lambda captures by reference: assigning to outcome further down changes what the next
    // click returns. 42 is above 32 and so counts as success.
    link->setOpener([&](const QString& target) {
      opened << target;
      return outcome;
    });
    link->setErrorReporter([&](QWidget*, const QString& text) { reports << text; });

    QTest::mouseClick(link, Qt::LeftButton, {}, QPoint(3, 3));
    QCOMPARE(opened, QStringList{"https://reader.test/get"});
    QVERIFY(link->isVisited());
    QVERIFY(reports.isEmpty());
    QTest::mouseMove(link, QPoint(link->width() + 20, 2));  // away, to see the resting colour
    QTRY_VERIFY(!link->isOver());
    QCOMPARE(link->currentColor(), QColor(85, 26, 139));

    // The link is still visited from the first click, so this failure also shows that a failed
    // open clears the visited state.
    outcome = 26;
    QTest::mouseClick(link, Qt::LeftButton, {}, QPoint(3, 3));
    QVERIFY(!link->isVisited());
    QCOMPARE(reports, QStringList{"Unable to open hyperlink:\n\nA sharing violation occurred. "});
    // openTarget has to let go of the mouse before it reports, or the error box would not get it.
    QVERIFY(QWidget::mouseGrabber() == nullptr);
    QCOMPARE(link->currentColor(), QColor(0, 0, 238));
  }
};

// Supplies main with the application object that widgets need. The moc output is included below
// because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(UrlLabelTest)
#include "urllabel_test.moc"
