// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the Windows OS layer under Windows (or Wine): quoted child arguments, the
// registry install root, folder enumeration, files, locks and captured runs.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/childprocess.h"
#include "platform/clock.h"
#include "platform/filelock.h"
#include "platform/files.h"
#include "platform/folders.h"
#include "platform/process.h"
#include "platform/settings.h"
#include "platform/testsupport/capture.h"

namespace fs = std::filesystem;
using namespace tessaly::platform;

namespace {

// The process id in the name keeps test programs running side by side out of each other's folders.
// Clearing comes before creating because Windows reuses process ids, so an aborted run may have
// left files under the same name. Each caller removes the folder at its end.
fs::path scratchFolder(const std::string& name) {
  fs::path folder = fs::temp_directory_path() /
                    ("tessaly_win_" + name + "_" + std::to_string(GetCurrentProcessId()));
  fs::remove_all(folder);
  fs::create_directories(folder);
  return folder;
}

// Binary mode keeps "\r\n" pairs as they stand in the file. A file that cannot be opened gives an
// empty text, so the failure shows in the caller's comparison.
std::string readAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The recorder program built beside this test.
std::string recorderPath() {
  return (fs::path(*ownExecutablePath()).parent_path() / "tessaly_argrecorder.exe").string();
}

}  // namespace

TEST(RunAndWaitWindows, EveryArgumentArrivesWholeInDoubleQuotes) {
  fs::path folder = scratchFolder("spawn");
  fs::path record = folder / "record.txt";
  // The child inherits this process's environment, so the variable has to be set before runAndWait
  // starts the recorder.
  _putenv_s("TESSALY_RECORD_FILE", record.string().c_str());
  const std::string program = recorderPath();
  // One argument for each hard case: blanks inside, a backslash at the end, a plain option and an
  // empty argument.
  const std::vector<std::string> arguments = {program, "C:\\My Documents\\a b.pdf",
                                              "C:\\Temp\\", "-x", ""};
  // The expected status is the number of arguments after argument 0: five entries less the program
  // give 4.
  EXPECT_EQ(runAndWait(program, arguments), 4);
  std::string recorded = readAll(record);
  // The raw line shows every argument, argument 0 included, in double quotes.
  EXPECT_EQ(recorded.substr(0, recorded.find('\n')),
            "\"" + program + "\" \"C:\\My Documents\\a b.pdf\" \"C:\\Temp\\\\\" \"-x\" \"\"");
  // The arguments as the child parsed them: the doubled backslash is single again and the empty
  // argument still counts.
  EXPECT_NE(recorded.find("\n[C:\\My Documents\\a b.pdf]\n[C:\\Temp\\]\n[-x]\n[]\n"),
            std::string::npos)
      << recorded;
  // Later tests start the recorder from this same process and must not pass the record file on to
  // it.
  _putenv_s("TESSALY_RECORD_FILE", "");
  fs::remove_all(folder);
}

TEST(RunAndWaitWindows, RefusesAQuoteAndReportsAMissingProgram) {
  fs::path folder = scratchFolder("refuse");
  fs::path record = folder / "record.txt";
  _putenv_s("TESSALY_RECORD_FILE", record.string().c_str());
  // Put between quotes as it stands, this one argument would reach the child as two, in.doc and
  // -evil. runAndWait returns before it calls _spawnv, hence no record file.
  EXPECT_EQ(runAndWait(recorderPath(), {recorderPath(), "in.doc\" \"-evil"}), -1);
  EXPECT_FALSE(fs::exists(record)) << "nothing may start";
  // Here the quoting succeeds and _spawnv itself fails; the caller sees the same -1.
  EXPECT_EQ(runAndWait((folder / "missing.exe").string(), {"missing.exe"}), -1);
  _putenv_s("TESSALY_RECORD_FILE", "");
  fs::remove_all(folder);
}

TEST(ProcessWindows, ProgramNamesAndOwnPath) {
  EXPECT_EQ(programFileName("tescvpdf"), "tescvpdf.exe");
  std::optional<std::string> self = ownExecutablePath();
  ASSERT_TRUE(self.has_value());
  EXPECT_NE(self->find("platform_win_test.exe"), std::string::npos) << *self;
  EXPECT_EQ(self->find('/'), std::string::npos) << "Windows paths use backslashes";
}

TEST(FilesWindows, SeparatorsAndFileOperations) {
  EXPECT_EQ(pathSeparator(), '\\');
  EXPECT_TRUE(isPathSeparator('\\'));
  EXPECT_TRUE(isPathSeparator('/'));
  EXPECT_FALSE(isPathSeparator(':'));
  fs::path folder = scratchFolder("files");
  std::string file = folder.string() + "\\scratch.html";
  // The unnamed stream closes at the end of this statement; a file still open here could not be
  // deleted below.
  std::ofstream(file) << "x";
  EXPECT_TRUE(pathExists(file));
  EXPECT_FALSE(isDirectory(file));
  EXPECT_TRUE(deleteFile(file));
  EXPECT_FALSE(pathExists(file));
  EXPECT_TRUE(deleteFile(file)) << "a missing file is not an error";
  // Missing parent folders count like a missing file: what matters is that nothing is there
  // afterwards.
  EXPECT_TRUE(deleteFile(folder.string() + "\\no\\such\\folder\\file"));
  EXPECT_TRUE(createDirectory(folder.string() + "\\sub"));
  EXPECT_TRUE(createDirectory(folder.string() + "\\sub")) << "an existing folder is fine";
  EXPECT_TRUE(isDirectory(folder.string() + "\\sub"));
  // Only the last level is created, so a missing parent is an error.
  EXPECT_FALSE(createDirectory(folder.string() + "\\missing\\deep"));
  fs::remove_all(folder);
}

TEST(SettingsWindows, PathValueOfTheProductKey) {
  const char* key = "Software\\Tessaly\\Preview";
  // The key lies in the real registry and outlives the process, so one left by an aborted run goes
  // first. The result is ignored because normally there is no key.
  RegDeleteKeyA(HKEY_LOCAL_MACHINE, key);
  EXPECT_FALSE(installRoot(kKeyPreview).has_value()) << "no key, no root";

  HKEY product = nullptr;
  ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, key, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                            &product, nullptr),
            ERROR_SUCCESS);
  // Opening the key now succeeds and the query for the value fails, a different way to the same
  // empty result.
  EXPECT_FALSE(installRoot(kKeyPreview).has_value()) << "key without Path";
  // An array, not a pointer, so that sizeof below counts the terminator, which the size of a
  // REG_SZ value has to include.
  const char root[] = "D:\\Apps\\Tessaly\\";
  ASSERT_EQ(RegSetValueExA(product, "Path", 0, REG_SZ, reinterpret_cast<const BYTE*>(root),
                           sizeof root),
            ERROR_SUCCESS);
  // The separator at the end is dropped, so callers can append "/name" themselves.
  EXPECT_EQ(installRoot(kKeyPreview), "D:\\Apps\\Tessaly");
  EXPECT_FALSE(installRoot(kKeyKinfold).has_value()) << "each product has its own key";
  RegCloseKey(product);
  RegDeleteKeyA(HKEY_LOCAL_MACHINE, key);
}

TEST(FoldersWindows, ListsEntriesWithKindsAndMatchesWildcards) {
  fs::path folder = scratchFolder("walk");
  std::ofstream(folder / "Report.HTML") << "x";
  std::ofstream(folder / "notes.txt") << "x";
  // A folder with a file's extension shows that the kind does not come from the name.
  fs::create_directory(folder / "sub.htm");
  std::optional<std::vector<FolderEntry>> entries = listFolder(folder.string());
  ASSERT_TRUE(entries.has_value());
  // Windows also enumerates "." and ".."; a count of 3 means they are left out.
  ASSERT_EQ(entries->size(), 3u);
  for (const FolderEntry& entry : *entries) {
    EXPECT_EQ(entry.isFolder, entry.name == "sub.htm") << entry.name;
    EXPECT_EQ(entry.isRegularFile, entry.name != "sub.htm") << entry.name;
  }
  // Neither the case nor the fourth letter of the extension prevents the match.
  EXPECT_TRUE(matchesWildcard("Report.HTML", "*.htm"));
  EXPECT_TRUE(matchesWildcard("notes.txt", "*.*"));
  EXPECT_FALSE(matchesWildcard("notes.txt", "*.htm"));
  // No value for a missing folder, which keeps it apart from an empty one.
  EXPECT_FALSE(listFolder(folder.string() + "\\missing").has_value());
  fs::remove_all(folder);
}

TEST(FileLockWindows, SecondHolderWaitsForTheFirst) {
  fs::path folder = scratchFolder("lock");
  std::string lockPath = (folder / "build.lock").string();
  {
    std::optional<FileLock> first = FileLock::tryAcquire(lockPath);
    ASSERT_TRUE(first.has_value());
    // The second attempt returns at once without a lock, even inside the process that holds the
    // first.
    EXPECT_FALSE(FileLock::tryAcquire(lockPath).has_value());
  }
  EXPECT_TRUE(FileLock::tryAcquire(lockPath).has_value()) << "released with its object";
  fs::remove_all(folder);
}

TEST(ChildAndCaptureWindows, StartWaitKillAndCapture) {
  long child = startProcess(recorderPath(), {recorderPath(), "a", "b c"});
  ASSERT_GT(child, 0);
  EXPECT_EQ(waitProcess(child), 2);
  std::optional<CapturedRun> run =
      runAndCapture(recorderPath(), {recorderPath(), "one", "two words"}, {"TESSALY_RECORD_FILE="});
  ASSERT_TRUE(run.has_value());
  EXPECT_EQ(run->status, 2);
  // Captured bytes are not translated, so the child's line ends arrive as "\r\n".
  EXPECT_EQ(run->standardOutput, "[one]\r\n[two words]\r\n");
  EXPECT_EQ(startProcess(recorderPath(), {recorderPath(), "x\"y"}), -1);
}

TEST(ClockWindows, LocalTimeFieldsAreInRange) {
  // The real clock cannot be fixed, so only ranges are checked. The year's lower bound would catch
  // a count from 1900, such as 126 for 2026.
  LocalDateTime now = localNow();
  EXPECT_GE(now.year, 2020);
  EXPECT_GE(now.month, 1);
  EXPECT_LE(now.month, 12);
  EXPECT_GE(now.day, 1);
  EXPECT_LE(now.day, 31);
  EXPECT_LE(now.hour, 23);
}
