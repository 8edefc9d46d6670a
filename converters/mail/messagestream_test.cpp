// SPDX-License-Identifier: GPL-3.0-or-later
// Mailbox files read as a stream: lines across read blocks, a message past the size cap
// cut without losing the messages after it, and a file that cannot be opened.
#include "converters/mail/messagestream.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "converters/mail/mailconvert.h"
#include "converters/mail/mimereader.h"

namespace tessaly {
namespace {

class MessageStreamTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() / ("tessaly_mbox_" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::string write(const std::string& bytes) {
    const std::string path = (dir_ / "box.mbox").string();
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }

  std::filesystem::path dir_;
};

TEST_F(MessageStreamTest, LinesLongerThanABlockAndSeparatorsAtBlockEndsAreFound) {
  // Message sizes around the 256 KiB read block put separators just before, on and
  // after block ends; one line alone spans three blocks.
  std::string mbox;
  std::vector<std::string> expected;
  for (std::size_t length : {262000u, 262100u, 700000u, 10u}) {
    const std::string subject = "Nachricht " + std::to_string(length);
    mbox += "From someone Mon Jul  1 10:00:00 2024\nSubject: " + subject + "\n\n" + std::string(length, 'w') + "\n\n";
    expected.push_back(subject);
    expected.push_back(std::string(length, 'w'));
  }
  ParagraphList list;
  ConversionOutcome outcome = convertMailFile(write(mbox), list);
  ASSERT_EQ(outcome.status, ConversionStatus::Converted) << outcome.message;
  EXPECT_EQ(list.paragraphs, expected);
}

TEST_F(MessageStreamTest, AMessagePastTheCapIsCutAndTheNextOneStillRead) {
  constexpr std::size_t kCap = 1u << 20;
  std::string mbox =
      "From a Mon Jul  1 10:00:00 2024\nSubject: Riesig\nContent-Type: multipart/mixed; boundary=b\n\n"
      "--b\n\nDer Text vor dem Anhang.\n--b\nContent-Type: application/octet-stream\n"
      "Content-Transfer-Encoding: base64\n\n";
  const std::string base64Line = std::string(76, 'A') + "\n";
  while (mbox.size() < 3 * kCap) mbox += base64Line;
  mbox += "--b--\n\nFrom b Mon Jul  1 11:00:00 2024\nSubject: Klein\n\nDanach.\n";
  const std::string path = write(mbox);

  std::FILE* file = std::fopen(path.c_str(), "rb");
  ASSERT_NE(file, nullptr);
  MessageStream stream(file, kCap);
  std::string message;
  bool cut = false;
  ASSERT_TRUE(stream.next(message, cut));
  EXPECT_TRUE(cut);
  EXPECT_LE(message.size(), kCap);
  // What was kept of the cut message still reads: a truncated multipart.
  ParagraphList list;
  MimeReader reader(list, nullptr);
  EXPECT_EQ(reader.read(message, false).status, ConversionStatus::Converted);
  EXPECT_EQ(list.paragraphs, (std::vector<std::string>{"Riesig", "Der Text vor dem Anhang."}));

  ASSERT_TRUE(stream.next(message, cut));
  EXPECT_FALSE(cut);
  EXPECT_EQ(message, "Subject: Klein\n\nDanach.\n");
  EXPECT_FALSE(stream.next(message, cut));
  EXPECT_FALSE(stream.readError());
  std::fclose(file);
}

TEST_F(MessageStreamTest, AMissingFileOrAFolderIsUnreadable) {
  for (const std::filesystem::path& path : {dir_ / "missing.eml", dir_}) {
    ParagraphList list;
    ConversionOutcome outcome = convertMailFile(path.string(), list);
    EXPECT_EQ(outcome.status, ConversionStatus::Unreadable) << path;
    EXPECT_EQ(outcome.message, "cannot open the file");
  }
}

}  // namespace
}  // namespace tessaly
