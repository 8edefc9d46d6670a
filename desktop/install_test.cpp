// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the per-user install: the files land where each file manager looks, Thunar's
// file keeps the user's actions through install and uninstall, a broken one is left alone.
#include "desktop/install.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "desktop/ucamerge.h"
#include "platform/testsupport/scratchfolder.h"

namespace tessaly::desktop {
namespace {

namespace fs = std::filesystem;

// Runs install and uninstall on real files in a scratch folder that stands in for the user's data
// and config folders. The checks compare whole file contents, so a changed tab or line break in
// the user's part of uca.xml fails a test. The fixture sets the folders directly and does not read
// the environment. Tests first write a uca.xml, or leave it out, then install, and look at the
// files and the report.
std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A user's own action, with tabs and line breaks that must come back byte for byte after our
// entries are removed.
const char kUserUca[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<actions>\n<action>\n"
    "\t<name>Open Terminal Here</name>\n\t<unique-id>1418310617291456-1</unique-id>\n"
    "\t<command>exo-open --working-directory %f</command>\n\t<patterns>*</patterns>\n"
    "\t<directories/>\n</action>\n</actions>\n";

class InstallTest : public ::testing::Test {
 protected:
  InstallTest() {
    folders_.dataHome = home_.file("data");
    folders_.configHome = home_.file("config");
    // These paths only go into the generated text; the tests do not start the programs.
    programs_.kinfold = "/opt/t/DeskLore/Kinfold";
    programs_.summary = "tessaly-summary";
    programs_.tessaly = "/opt/t/DeskLore/tessaly";
  }
  // Must name the same place as the installer, Thunar/uca.xml below the config folder, or the
  // tests would look at a file the install never touches.
  fs::path uca() const { return fs::path(folders_.configHome) / "Thunar/uca.xml"; }
  void writeUca(const std::string& text) {
    // The stream does not create folders, so the parent has to exist before the file is opened.
    fs::create_directories(uca().parent_path());
    std::ofstream(uca(), std::ios::binary) << text;
  }

  testing::ScratchFolder home_{"desktop_install"};
  UserFolders folders_;
  ActionPrograms programs_;
};

TEST_F(InstallTest, WritesEveryFileManagersFilesAndRemovesThemAgain) {
  writeUca(kUserUca);
  InstallReport installed = installActions(folders_, programs_);
  // The message takes errors.front(), which is evaluated only when the check fails, and then the
  // list is not empty.
  ASSERT_TRUE(installed.ok()) << installed.errors.front();
  for (const std::string& relative : actionFilePaths()) {
    fs::path path = fs::path(folders_.dataHome) / relative;
    ASSERT_TRUE(fs::is_regular_file(path)) << relative;
    if (relative.rfind("kio/servicemenus/", 0) == 0) {
      // KIO ignores a user's service menu that is not executable.
      EXPECT_NE(fs::status(path).permissions() & fs::perms::owner_exec, fs::perms::none) << relative;
    }
  }
  // Three kinds of file times three actions.
  EXPECT_EQ(actionFilePaths().size(), 9u);
  // The backup holds the text from before the merge, not the merged one.
  EXPECT_EQ(readFile(uca().string() + ".tessaly-backup"), kUserUca);
  const std::string merged = readFile(uca());
  for (const char* id : {"tessaly-kinindex", "tessaly-kinfold", "tessaly-summarize"}) {
    EXPECT_NE(merged.find(std::string("<unique-id>") + id + "</unique-id>"), std::string::npos);
  }
  // Removing our entries in memory must give back the user's text exactly, which shows that the
  // merge altered nothing else.
  EXPECT_EQ(removeOwnActions(merged).text, kUserUca);

  // A second install changes nothing, so the backup still holds the user's own file.
  ASSERT_TRUE(installActions(folders_, programs_).ok());
  EXPECT_EQ(readFile(uca()), merged);
  EXPECT_EQ(readFile(uca().string() + ".tessaly-backup"), kUserUca);

  // Comes after the backup checks because uninstall makes a backup of its own: it puts the merged
  // text, with our entries, in place of the user's original.
  InstallReport removed = uninstallActions(folders_);
  ASSERT_TRUE(removed.ok());
  EXPECT_EQ(readFile(uca()), kUserUca);
  for (const std::string& relative : actionFilePaths()) {
    EXPECT_FALSE(fs::exists(fs::path(folders_.dataHome) / relative)) << relative;
  }
}

TEST_F(InstallTest, CreatesThunarsFileWhenThereIsNone) {
  ASSERT_TRUE(installActions(folders_, programs_).ok());
  // With no earlier file the old text is empty, and for empty text no backup is written.
  EXPECT_FALSE(fs::exists(uca().string() + ".tessaly-backup"));
  UcaEdit left = removeOwnActions(readFile(uca()));
  ASSERT_TRUE(left.ok);
  // What remains is an empty but complete document, not an empty file.
  EXPECT_EQ(left.text, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<actions>\n</actions>\n");
}

TEST_F(InstallTest, LeavesABrokenUcaFileAloneAndSaysSo) {
  // Neither the action nor the list is closed, so the text cannot be edited as an <actions>
  // document.
  const std::string broken = "<actions>\n<action><name>half</name>\n";
  writeUca(broken);
  InstallReport installed = installActions(folders_, programs_);
  ASSERT_FALSE(installed.ok());
  // The action files are written without trouble before the merge, so the first error is the one
  // about uca.xml.
  EXPECT_NE(installed.errors.front().find("uca.xml left alone"), std::string::npos);
  EXPECT_EQ(readFile(uca()), broken);
  // Uninstall has to refuse the broken file as well, and the last check shows it left the bytes
  // alone.
  EXPECT_FALSE(uninstallActions(folders_).ok());
  EXPECT_EQ(readFile(uca()), broken);
}

TEST_F(InstallTest, RefusesWithoutAHomeFolder) {
  // Default folders are empty strings, as they come from an environment without a usable HOME or
  // XDG variable.
  EXPECT_FALSE(installActions(UserFolders{}, programs_).ok());
  EXPECT_FALSE(uninstallActions(UserFolders{}).ok());
}

}  // namespace
}  // namespace tessaly::desktop
