// SPDX-License-Identifier: GPL-3.0-or-later
// The finder window's size and layout in the desktop's font (initial and minimum size,
// panes that grow with the window), and the language of its texts by locale.
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTranslator>

#include <memory>

#include "finder/gui/dialoglayout.h"
#include "finder/gui/maindlg.h"
#include "finder/gui/startoptions.h"
#include "finder/gui/testsupport/guisupport.h"
#include "finder/gui/translation.h"

using namespace tessaly;

namespace {

MainDlgHooks quietHooks() {
  MainDlgHooks hooks;
  hooks.showMessage = [](QWidget*, const QString&, const QString&) {};
  hooks.quit = [](int) {};
  return hooks;
}

// Distance of a control from the window's right and bottom edges.
QPoint fromBottomRight(const QWidget& window, const QWidget& control) {
  return {window.width() - control.geometry().right(), window.height() - control.geometry().bottom()};
}

}  // namespace

class WindowLayoutTest : public QObject {
  Q_OBJECT
  QFont desktopFont_;

 private slots:
  void initTestCase() { desktopFont_ = QApplication::font(); }
  void cleanup() { QApplication::setFont(desktopFont_); }

  // The template in dialog units of the desktop's font is the initial and the smallest
  // size; every control lies inside the window, the lists inside their frames.
  void sizeFollowsTheDesktopFont_data() {
    QTest::addColumn<int>("pointSize");
    QTest::newRow("9 pt") << 9;
    QTest::newRow("16 pt") << 16;
  }
  void sizeFollowsTheDesktopFont() {
    QFETCH(int, pointSize);
    QFont font = QApplication::font();
    font.setPointSize(pointSize);
    QApplication::setFont(font);
    MainDlg dlg(quietHooks());
    const QSize expected = templateSize(DialogUnits(font));
    QCOMPARE(dlg.minimumSize(), expected);
    QCOMPARE(dlg.size(), expected);
    QVERIFY(dlg.font().family() != "Tahoma");
    QCOMPARE(dlg.font().pointSize(), pointSize);
    for (int id : {kIdQuit, kIdDbList, kIdResultList, kIdThreshold, kIdDbName, kIdRemoveDb,
                   kIdBuildDb, kIdPathField, kIdProgress}) {
      QVERIFY2(dlg.rect().contains(dlg.control(id)->geometry()), qPrintable(QString::number(id)));
    }
    // A button is tall enough for a line of its font.
    QVERIFY(dlg.control(kIdQuit)->height() >= QFontMetrics(font).height());
    // The DB controls do not run into the result list.
    QVERIFY(dlg.control(kIdBuildDb)->geometry().right() < dlg.control(kIdResultList)->x());
  }

  // Grown by (300, 200): the DB list takes 130/439 of the width, the result list the
  // rest, both the whole height; the controls below move down, the right ones right.
  // Made smaller than the template, the window stays at the template's size.
  void panesGrowWithTheWindowAndNotBelowTheMinimum() {
    MainDlg dlg(quietHooks());
    dlg.initFromCommandLine(parseFinderArguments({}));
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    const QSize base = dlg.size();
    auto geometry = [&](int id) { return dlg.control(id)->geometry(); };
    const QRect dbList = geometry(kIdDbList), results = geometry(kIdResultList);
    const QRect remove = geometry(kIdRemoveDb), build = geometry(kIdBuildDb);
    const QRect path = geometry(kIdPathField), threshold = geometry(kIdThreshold);
    const QRect progress = geometry(kIdProgress);
    const QPoint quitCorner = fromBottomRight(dlg, *dlg.control(kIdQuit));

    dlg.resize(base + QSize(300, 200));
    QTRY_COMPARE(dlg.size(), base + QSize(300, 200));
    const int dbShare = 300 * 130 / 439;
    QCOMPARE(geometry(kIdDbList), dbList.adjusted(0, 0, dbShare, 200));
    QCOMPARE(geometry(kIdResultList), results.adjusted(dbShare, 0, 300, 200));
    QCOMPARE(dlg.chooserPanel()->geometry(), geometry(kIdResultList));
    QCOMPARE(geometry(kIdRemoveDb), remove.translated(0, 200));
    QCOMPARE(geometry(kIdBuildDb), build.translated(dbShare, 200));
    QCOMPARE(geometry(kIdPathField), path.adjusted(0, 0, 300, 0));
    QCOMPARE(geometry(kIdThreshold), threshold.translated(300, 0));
    QCOMPARE(fromBottomRight(dlg, *dlg.control(kIdQuit)), quitCorner);
    QCOMPARE(geometry(kIdProgress), progress.adjusted(0, 200, 300, 200));
    QVERIFY(geometry(kIdProgress).right() < dlg.control(kIdQuit)->x());
    dlg.grab().save(QString(TESSALY_BINARY_DIR) + "/finder-chooser-resized.png");

    dlg.resize(base - QSize(200, 100));
    QTRY_COMPARE(dlg.size(), base);
    QCOMPARE(geometry(kIdDbList), dbList);
    QCOMPARE(geometry(kIdResultList), results);
  }

  // German is the source; any other locale gets the English file.
  void textsFollowTheLocale_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("quit");
    QTest::addColumn<QString>("chooseFolder");
    QTest::addColumn<QString>("noDbStart");
    QTest::addColumn<QString>("usageStart");
    // The rows an item unfolds: a DB's folder and date, a hit's file link.
    QTest::addColumn<QString>("rowLabels");
    QTest::addColumn<QString>("builtStart");
    QTest::newRow("en_US") << "en_US" << "&Quit" << "&Index a folder…" << "No database created!"
                           << "Usage: Kinfold" << "Directory|Date|[File]" << "DB built.";
    QTest::newRow("fr_FR") << "fr_FR" << "&Quit" << "&Index a folder…" << "No database created!"
                           << "Usage: Kinfold" << "Directory|Date|[File]" << "DB built.";
    QTest::newRow("de_DE") << "de_DE" << "&Beenden" << "&Ordner indizieren…"
                           << "Keine Datenbank angelegt!" << "Aufruf: Kinfold"
                           << "Ordner|Datum|[Datei]" << "DB erstellt.";
    QTest::newRow("de_CH") << "de_CH" << "&Beenden" << "&Ordner indizieren…"
                           << "Keine Datenbank angelegt!" << "Aufruf: Kinfold"
                           << "Ordner|Datum|[Datei]" << "DB erstellt.";
  }
  void textsFollowTheLocale() {
    QFETCH(QString, locale);
    QFETCH(QString, quit);
    QFETCH(QString, chooseFolder);
    QFETCH(QString, noDbStart);
    QFETCH(QString, usageStart);
    QFETCH(QString, rowLabels);
    QFETCH(QString, builtStart);
#ifndef TESSALY_TRANSLATED
    if (!locale.startsWith("de")) QSKIP("built without Qt's Linguist tools: no English translation");
#endif
    std::unique_ptr<QTranslator> translator(installWindowTranslator(QLocale(locale)));
    QCOMPARE(translator != nullptr, !locale.startsWith("de"));
    MainDlg dlg(quietHooks());
    dlg.initFromCommandLine(parseFinderArguments({}));
    QCOMPARE(static_cast<QPushButton*>(dlg.control(kIdQuit))->text(), quit);
    auto* folder = dlg.chooserPanel()->findChild<QPushButton*>("chooseFolder");
    QVERIFY(folder != nullptr);
    QCOMPARE(folder->text(), chooseFolder);
    QVERIFY2(windowText(kNoDbText).startsWith(noDbStart), qPrintable(windowText(kNoDbText)));
    QVERIFY(usageText().startsWith(usageStart));
    // On this desktop neither text sends the user to the Windows Explorer.
    QVERIFY(!windowText(kNoDbText).contains("Explorer"));
    QVERIFY(!windowText(kDbBuiltText).contains("Explorer"));
    QVERIFY2(windowText(kDbBuiltText).startsWith(builtStart), qPrintable(windowText(kDbBuiltText)));
    QCOMPARE(QStringList({windowText(kDbFolderLabel), windowText(kDbDateLabel),
                          windowText(kHitFileLabel)}).join('|'),
             rowLabels);
    QCOMPARE(dlg.windowTitle(), QString("Tessaly - Kinfold"));
    if (locale == "en_US") {
      dlg.show();
      QVERIFY(QTest::qWaitForWindowExposed(&dlg));
      dlg.grab().save(QString(TESSALY_BINARY_DIR) + "/finder-start-en.png");
    }
    if (translator) QCoreApplication::removeTranslator(translator.get());
  }
};

TESSALY_GUI_TEST_MAIN(WindowLayoutTest)
#include "windowlayout_test.moc"
