// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of one tescvbin run: exit codes, the output file and the messages of both entry
// points (messages to a stream, or none at all as on Windows).
#include "tescvbin/run.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace tessaly {
namespace {

namespace fs = std::filesystem;

// Calls runTescvbin in-process on real files and checks its exit code, the output file and the
// message text. Each test gets its own fixture object and so its own randomly named folder,
// created before the test and removed with its contents afterwards. Tests put inputs there with
// write(), convert through run() or directly with a null message stream, and look at the result
// with read().
class RunTescvbin : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device random;
    folder_ = fs::temp_directory_path() / ("tessaly_tescvbin_run_" + std::to_string(random()));
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  std::string path(const std::string& name) const { return (folder_ / name).string(); }

  void write(const std::string& name, const std::string& contents) const {
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the converter opens it. Binary mode keeps line ends and zero bytes as given.
    std::ofstream(path(name), std::ios::binary) << contents;
  }

  // Gives an empty string for a missing file as well as an empty one, so a test that cares must
  // also check that the file exists.
  std::string read(const std::string& name) const {
    std::ifstream in(path(name), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }

  // Runs with a scratch stream for the messages; returns the exit code and the messages.
  std::pair<int, std::string> run(const std::vector<std::string>& files) const {
    std::FILE* messages = std::tmpfile();
    EXPECT_NE(messages, nullptr);
    const int code = runTescvbin(files, messages);
    std::string text;
    if (messages != nullptr) {
      // The stream stands at its end after the messages are written; reading needs it back at the
      // start.
      std::rewind(messages);
      char buffer[512];
      std::size_t read = 0;
      while ((read = std::fread(buffer, 1, sizeof buffer, messages)) > 0) {
        text.append(buffer, read);
      }
      std::fclose(messages);
    }
    return {code, text};
  }

  fs::path folder_;
};

TEST_F(RunTescvbin, ConvertsTheFirstNameIntoTheSecond) {
  // The two zeros end the first paragraph; "Hi" is left for the end of input and dropped as too
  // short.
  write("in.ppt", "Hello World" + std::string(2, '\0') + "Hi");
  write("out.html", "stale text that must go");
  auto [code, messages] = run({path("in.ppt"), path("out.html"), "ignored"});
  EXPECT_EQ(code, 0);
  EXPECT_EQ(read("out.html"), "<p>Hello World</p>\n");
  EXPECT_EQ(messages, "");
}

TEST_F(RunTescvbin, FailuresGiveTheirExitCodesAndMessages) {
  write("in.xls", "Umsatz im ersten Quartal");
  struct Case {
    const char* what;
    std::vector<std::string> files;
    int code;
    std::string messages;
  };
  // Opening a file for writing does not create its folder, so this name fails.
  const std::string unwritable = path("no-such-folder/out.html");
  const Case cases[] = {
      {"no names", {}, 2, "usage: tescvbin INPUT OUTPUT\n"},
      {"one name", {path("in.xls")}, 2, "usage: tescvbin INPUT OUTPUT\n"},
      {"output folder missing", {path("in.xls"), unwritable}, 1,
       "tescvbin: cannot write " + unwritable + "\n"},
      {"input missing", {path("missing.xls"), path("out.html")}, 1, ""},
  };
  for (const Case& c : cases) {
    auto [code, messages] = run(c.files);
    EXPECT_EQ(code, c.code) << c.what;
    // The usage text goes on with a line on what the program does.
    EXPECT_EQ(messages.substr(0, c.messages.size()), c.messages) << c.what;
    // An empty expected text matches as a prefix of anything, so the missing-input case needs this
    // check to prove that nothing was printed.
    EXPECT_EQ(messages.empty(), c.messages.empty()) << c.what;
  }
}

TEST_F(RunTescvbin, MissingInputLeavesAnEmptyOutputAndNoMessageStreamIsNeeded) {
  write("out.html", "stale");
  EXPECT_EQ(runTescvbin({path("missing.xls"), path("out.html")}, nullptr), 1);
  EXPECT_TRUE(fs::exists(path("out.html")));
  EXPECT_EQ(read("out.html"), "");
  EXPECT_EQ(runTescvbin({}, nullptr), 2);
  // in.xls is not written in this test, but the output is opened first, so the 1 comes from the
  // output.
  EXPECT_EQ(runTescvbin({path("in.xls"), path("no-such-folder/out.html")}, nullptr), 1);
}

}  // namespace
}  // namespace tessaly
