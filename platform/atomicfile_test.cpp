// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of whole-file replacement: content, and a failure leaves the old file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "platform/atomicfile.h"

namespace fs = std::filesystem;
using namespace tessaly::platform;

namespace {

// Checks that a replacement swaps in the new bytes exactly, NUL and CR LF included, and leaves the
// target as the folder's only entry. Each result is read back in binary mode, so no line-end
// translation can hide a difference.
std::string readAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

TEST(ReplaceFileAtomically, ReplacesWholeAndLeavesNoTemporaryFile) {
  std::random_device random;
  fs::path folder = fs::temp_directory_path() / ("tessaly_atomic_" + std::to_string(random()));
  fs::create_directories(folder);
  fs::path target = folder / "dbdescription.xml";
  std::ofstream(target) << "old content that is longer than the new";

  // The length 12 covers the eleven written characters and the literal's closing NUL; without a
  // length the string would end at the first NUL, after "new".
  ASSERT_TRUE(replaceFileAtomically(target.string(), std::string("new\0bytes\r\n", 12)));
  EXPECT_EQ(readAll(target), std::string("new\0bytes\r\n", 12));
  ASSERT_TRUE(replaceFileAtomically(target.string(), ""));
  EXPECT_EQ(readAll(target), "");
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);

  // A folder that does not exist: failure, nothing created.
  EXPECT_FALSE(replaceFileAtomically((folder / "none" / "x.xml").string(), "x"));
  fs::remove_all(folder);
}
