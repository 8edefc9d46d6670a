// SPDX-License-Identifier: GPL-3.0-or-later
// The commands' output into a full disk (/dev/full, where every write fails): each
// command ends with a message naming the cause and a failing exit code.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/testsupport/capture.h"
#include "platform/testsupport/scratchfolder.h"

namespace tessaly::cli {
namespace {

namespace fs = std::filesystem;

const std::string kProgram = std::string(TESSALY_BINARY_DIR) + "/cli/tessaly";

// Runs tessaly with the arguments, its standard output going to outputPath.
platform::CapturedRun runInto(const std::string& outputPath,
                              const std::vector<std::string>& arguments) {
  std::vector<std::string> shell = {"sh", "-c", "out=$1; shift; exec \"$@\" > \"$out\"", "sh",
                                    outputPath, kProgram};
  shell.insert(shell.end(), arguments.begin(), arguments.end());
  std::optional<platform::CapturedRun> run =
      platform::runAndCapture("/bin/sh", shell, {"TESSALY_ROOT="});
  EXPECT_TRUE(run.has_value());
  return run.value_or(platform::CapturedRun{});
}

TEST(CommandOutput, AFullDiskIsAFailureWithItsCause) {
  testing::ScratchFolder folder("output");
  const std::string root = "-t" + folder.file("root");
  fs::create_directories(folder.file("root"));
  fs::create_directories(folder.file("docs"));
  const std::string document = folder.write(
      "docs/garden.txt",
      "The garden behind the old house is full of roses in June. Bees fly from flower to "
      "flower all day long. In autumn the apple trees bend under their fruit.");
  const std::string profile = folder.file("de.profile");
  ASSERT_EQ(runInto(folder.file("index.txt"), {"index", folder.file("docs"), root}).status, 0);
  ASSERT_EQ(runInto(folder.file("dump.txt"), {"profile", "dump", "de", "-o", profile}).status, 0);

  struct Case {
    const char* command;
    std::vector<std::string> arguments;
  };
  const Case cases[] = {
      {"find", {"find", document, "--threshold", "0", root}},
      {"find", {"find", "--json", document, "--threshold", "0", root}},
      {"list", {"list", root}},
      {"list", {"list", "--json", root}},
      {"extract", {"extract", document}},
      {"extract", {"extract", "--json", document}},
      {"summary", {"summary", document}},
      {"summary", {"summary", document, "--json"}},
      {"profile", {"profile", "show", profile}},
  };
  for (const Case& c : cases) {
    // Each command prints something when its output can be written.
    platform::CapturedRun written = runInto(folder.file("out.txt"), c.arguments);
    EXPECT_EQ(written.status, 0) << c.command << ": " << written.standardError;
    EXPECT_GT(fs::file_size(folder.file("out.txt")), 0u) << c.command;

    platform::CapturedRun full = runInto("/dev/full", c.arguments);
    EXPECT_EQ(full.status, 1) << c.command;
    // The last line; find names the DB it searches before.
    const std::string failure =
        std::string("tessaly ") + c.command + ": cannot write the output: No space left on device\n";
    EXPECT_TRUE(full.standardError.size() >= failure.size() &&
                full.standardError.compare(full.standardError.size() - failure.size(),
                                           failure.size(), failure) == 0)
        << c.command << ": " << full.standardError;
  }
}

}  // namespace
}  // namespace tessaly::cli
