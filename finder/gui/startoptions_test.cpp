// SPDX-License-Identifier: GPL-3.0-or-later
// Kinfold's start options: which action an argument vector asks for, and the program's
// --help and --version (text on stdout, exit code 0, no window).
#include "finder/gui/startoptions.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>

using namespace tessaly;

Q_DECLARE_METATYPE(tessaly::StartAction)

class StartOptionsTest : public QObject {
  Q_OBJECT

 private slots:
  void actionOfTheArguments_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<StartAction>("action");
    QTest::newRow("none") << QStringList{} << StartAction::kRun;
    QTest::newRow("-x and -t") << QStringList{"-x/d/a b.txt", "-t/opt/t"} << StartAction::kRun;
    QTest::newRow("--help") << QStringList{"--help"} << StartAction::kHelp;
    QTest::newRow("--help after -x") << QStringList{"-x/d", "--help"} << StartAction::kHelp;
    QTest::newRow("--version") << QStringList{"--version"} << StartAction::kVersion;
    QTest::newRow("--pick-folder") << QStringList{"--pick-folder", "-t/r"} << StartAction::kPickFolder;
    QTest::newRow("--pick-document") << QStringList{"--pick-document"} << StartAction::kPickDocument;
    QTest::newRow("first one counts") << QStringList{"--version", "--help"} << StartAction::kVersion;
    // Unknown options stay what they were: no -x, so no document.
    QTest::newRow("unknown option") << QStringList{"--helpme"} << StartAction::kRun;
    QTest::newRow("short -h is no option") << QStringList{"-h"} << StartAction::kRun;
    QTest::newRow("-x value that looks like an option") << QStringList{"-x--help"}
                                                        << StartAction::kRun;
  }
  void actionOfTheArguments() {
    QFETCH(QStringList, arguments);
    QFETCH(StartAction, action);
    std::vector<std::string> vector;
    for (const QString& argument : arguments) vector.push_back(argument.toStdString());
    QCOMPARE(parseStartAction(vector), action);
  }

  // Run without a display: the texts need none. The locale picks the language.
  void helpAndVersionPrintAndExitZero_data() {
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("expectedStart");
    QTest::newRow("--help, English") << "--help" << "en_US.UTF-8" << "Usage: Kinfold [-x<path>]";
    QTest::newRow("--help, German") << "--help" << "de_DE.UTF-8" << "Aufruf: Kinfold [-x<Pfad>]";
    QTest::newRow("--version") << "--version" << "C.UTF-8"
                               << QString("Kinfold (Tessaly) %1\n").arg(TESSALY_VERSION);
  }
  void helpAndVersionPrintAndExitZero() {
    QFETCH(QString, option);
    QFETCH(QString, lang);
    QFETCH(QString, expectedStart);
#ifndef TESSALY_TRANSLATED
    if (lang.startsWith("en")) QSKIP("built without Qt's Linguist tools: no English translation");
#endif
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove("DISPLAY");
    environment.remove("WAYLAND_DISPLAY");
    environment.remove("QT_QPA_PLATFORM");
    environment.remove("LC_ALL");
    environment.remove("LC_MESSAGES");
    environment.remove("LANGUAGE");
    environment.insert("LANG", lang);
    program.setProcessEnvironment(environment);
    program.start(KINFOLD_PROGRAM, {option});
    QVERIFY(program.waitForFinished(60000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    const QString out = QString::fromUtf8(program.readAllStandardOutput());
    QVERIFY2(out.startsWith(expectedStart), qPrintable(out));
    if (option == "--help") {
      for (const char* listed : {"--pick-folder", "--pick-document", "--version", "-t<"}) {
        QVERIFY2(out.contains(listed), listed);
      }
    }
    QVERIFY(out.endsWith("\n"));
  }
};

QTEST_GUILESS_MAIN(StartOptionsTest)
#include "startoptions_test.moc"
