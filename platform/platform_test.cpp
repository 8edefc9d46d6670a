// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the POSIX OS layer: child processes, files and the install-root rule.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/atomicfile.h"
#include "platform/childprocess.h"
#include "platform/filelock.h"
#include "platform/files.h"
#include "platform/process.h"
#include "platform/settings.h"
#include "platform/terminal.h"

namespace fs = std::filesystem;
using namespace tessaly::platform;

namespace {

fs::path makeScratchFolder(const std::string& name) {
  fs::path folder = fs::temp_directory_path() / ("tessaly_platform_" + name + "_" +
                                                 std::to_string(getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder);
  return folder;
}

std::string readAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

TEST(RunAndWait, PassesEveryArgumentAsOneEntryWithoutAShell) {
  fs::path folder = makeScratchFolder("argv");
  fs::path out = folder / "args.txt";
  // Arguments that a shell would split, expand or run: each must arrive unchanged.
  std::vector<std::string> arguments = {
      "sh", "-c", "for a in \"$@\"; do printf '[%s]\\n' \"$a\"; done > \"$0\"",
      out.string(), "my file.pdf", "\"quoted\" path", "; touch " + (folder / "pwned").string(),
      "$(id)", "*"};
  ASSERT_EQ(runAndWait("/bin/sh", arguments), 0);
  EXPECT_EQ(readAll(out),
            "[my file.pdf]\n[\"quoted\" path]\n[; touch " + (folder / "pwned").string() +
                "]\n[$(id)]\n[*]\n");
  EXPECT_FALSE(fs::exists(folder / "pwned"));
  fs::remove_all(folder);
}

TEST(RunAndWait, ReportsExitStatusSignalAndStartFailure) {
  EXPECT_EQ(runAndWait("/bin/sh", {"sh", "-c", "exit 3"}), 3);
  EXPECT_EQ(runAndWait("/bin/sh", {"sh", "-c", "kill -9 $$"}), 128 + 9);
  EXPECT_EQ(runAndWait("/nonexistent/program", {"program"}), -1);
  // A program name alone is never looked up in PATH.
  EXPECT_EQ(runAndWait("sh", {"sh", "-c", "exit 0"}), -1);
}

TEST(Files, DeleteExistsAndDirectories) {
  fs::path folder = makeScratchFolder("files");
  fs::path file = folder / "scratch.html";
  std::ofstream(file) << "x";
  EXPECT_TRUE(pathExists(file.string()));
  EXPECT_FALSE(isDirectory(file.string()));
  EXPECT_TRUE(deleteFile(file.string()));
  EXPECT_FALSE(pathExists(file.string()));
  EXPECT_TRUE(deleteFile(file.string())) << "a missing file is not an error";
  EXPECT_TRUE(createDirectory((folder / "sub").string()));
  EXPECT_TRUE(createDirectory((folder / "sub").string())) << "an existing folder is fine";
  EXPECT_TRUE(isDirectory((folder / "sub").string()));
  EXPECT_FALSE(createDirectory((folder / "missing" / "deep").string()));
  fs::remove_all(folder);
}

TEST(Files, OpensOnlyRegularFilesForReading) {
  fs::path folder = makeScratchFolder("regular");
  fs::path file = folder / "doc.txt";
  std::ofstream(file) << "text";
  std::FILE* opened = openRegularFileForRead(file.string());
  ASSERT_NE(opened, nullptr);
  EXPECT_EQ(std::fgetc(opened), 't');
  std::fclose(opened);
  // A FIFO without a writer would block a plain open for ever; it is refused at once.
  fs::path fifo = folder / "pipe.txt";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_EQ(openRegularFileForRead(fifo.string()), nullptr);
  EXPECT_EQ(openRegularFileForRead(folder.string()), nullptr);
  EXPECT_EQ(openRegularFileForRead((folder / "missing.txt").string()), nullptr);
  EXPECT_EQ(openRegularFileForRead("/dev/null"), nullptr);
  fs::remove_all(folder);
}

TEST(Terminal, LocaleUsesUtf8FollowsTheLocaleVariables) {
  struct LocaleCase {
    const char* all;
    const char* ctype;
    const char* lang;
    bool utf8;
  };
  const LocaleCase cases[] = {
      {"C", "", "C.UTF-8", false},           {"POSIX", "", "", false},
      {"", "", "", false},                   {"C.UTF-8", "", "", true},
      {"", "C.utf8", "C", true},             {"", "", "C.UTF-8", true},
      // A UTF-8 locale whose data this machine may not have still means UTF-8.
      {"", "", "de_DE.UTF-8", true},         {"", "", "sr_RS.utf8@latin", true},
      {"", "", "de_DE.ISO-8859-1", false},   {"", "", "de_DE@euro", false},
  };
  const char* names[] = {"LC_ALL", "LC_CTYPE", "LANG"};
  std::string saved[3];
  bool had[3];
  for (int i = 0; i < 3; ++i) {
    const char* value = std::getenv(names[i]);
    had[i] = value != nullptr;
    saved[i] = value ? value : "";
  }
  for (const LocaleCase& c : cases) {
    const char* values[] = {c.all, c.ctype, c.lang};
    for (int i = 0; i < 3; ++i) setenv(names[i], values[i], 1);
    EXPECT_EQ(localeUsesUtf8(), c.utf8)
        << "LC_ALL=" << c.all << " LC_CTYPE=" << c.ctype << " LANG=" << c.lang;
  }
  for (int i = 0; i < 3; ++i) {
    if (had[i]) {
      setenv(names[i], saved[i].c_str(), 1);
    } else {
      unsetenv(names[i]);
    }
  }
}

TEST(InstallRoot, EnvironmentWinsThenDeskLoreParentElseNone) {
  const char* saved = std::getenv("TESSALY_ROOT");
  std::string savedValue = saved ? saved : "";

  setenv("TESSALY_ROOT", "/opt/tessaly/", 1);
  EXPECT_EQ(installRoot(kKeyPreview), std::optional<std::string>("/opt/tessaly"));
  EXPECT_EQ(installRoot(kKeyGlimpse), installRoot(kKeyKinfold));

  // Empty counts as unset; this test program does not live in a DeskLore folder.
  setenv("TESSALY_ROOT", "", 1);
  EXPECT_EQ(installRoot(kKeyPreview), std::nullopt);

  // A copy of this program inside ROOT/DeskLore finds ROOT. The copy runs only the
  // helper mode below and prints what it found.
  fs::path root = makeScratchFolder("root");
  fs::create_directories(root / "DeskLore");
  fs::path copy = root / "DeskLore" / "platform_test";
  fs::copy_file(*ownExecutablePath(), copy);
  unsetenv("TESSALY_ROOT");
  ASSERT_EQ(runAndWait(copy.string(), {copy.string(), "--gtest_filter=InstallRootHelper.*",
                                       "--gtest_also_run_disabled_tests"}),
            0);
  if (saved) {
    setenv("TESSALY_ROOT", savedValue.c_str(), 1);
  }
  EXPECT_EQ(readAll(root / "DeskLore" / "root.txt"), root.string());
  fs::remove_all(root);
}

// Runs only inside the copied program of the test above.
TEST(InstallRootHelper, DISABLED_WriteFoundRoot) {
  std::string self = *ownExecutablePath();
  std::string folder = self.substr(0, self.rfind('/'));
  std::ofstream(folder + "/root.txt") << installRoot(kKeyPreview).value_or("<none>");
}

TEST(ReplaceFileAtomically, CreatesWithTheUsualPermissions) {
  // mkstemp makes owner-only files; a replaced file must get what a plain create gives.
  fs::path folder = makeScratchFolder("atomic_mode");
  fs::path target = folder / "list.xml";
  ASSERT_TRUE(replaceFileAtomically(target.string(), "x"));
  mode_t mask = umask(022);
  umask(mask);
  struct stat info {};
  ASSERT_EQ(stat(target.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0666u & ~mask);
  fs::remove_all(folder);
}

TEST(FileLock, AKilledHolderReleasesTheLock) {
  fs::path path = makeScratchFolder("flock") / "held.lock";
  // util-linux flock(1) holds the lock for the child; -o keeps it from the command, so
  // killing flock alone must free the lock.
  if (!fs::exists("/usr/bin/flock")) {
    GTEST_SKIP() << "/usr/bin/flock not installed";
  }
  long child = startProcess("/usr/bin/flock", {"flock", "-o", path.string(), "sleep", "3"});
  ASSERT_GT(child, 0);
  bool heldByChild = false;
  for (int i = 0; i < 200 && !heldByChild; ++i) {
    heldByChild = !FileLock::tryAcquire(path.string()).has_value();
    if (!heldByChild) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  EXPECT_TRUE(heldByChild);
  ASSERT_TRUE(killProcess(child));
  EXPECT_EQ(waitProcess(child), 128 + 9);
  // flock forks before its child closes the locked descriptor; on a busy machine the
  // kill can land before that close, and the child holds the lock a moment longer. A
  // lock that is really left behind stays held until sleep ends, 3 s on; one second of
  // polling tells the two apart.
  bool freed = false;
  for (int i = 0; i < 100 && !freed; ++i) {
    freed = FileLock::tryAcquire(path.string()).has_value();
    if (!freed) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  EXPECT_TRUE(freed);
  fs::remove_all(path.parent_path());
}
