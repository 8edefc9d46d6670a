// SPDX-License-Identifier: GPL-3.0-or-later
// The byte stream (CR LF folding, push-back) and the tag and reference-name scanners:
// what they store, what they consume and where they stop.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "textextract/bytestream.h"
#include "textextract/tagreader.h"
#include "textextract/testsupport/extractsupport.h"

namespace tessaly {
namespace {

using testing::ScratchFolder;

TEST(ByteStream, FoldsCrLfAndPushesBack) {
  ScratchFolder folder;
  ByteStream stream;
  ASSERT_TRUE(stream.open(folder.write("in", std::string("a\r\nb\rc\r\r\n\xff\0", 10))));
  std::string seen;
  for (int byte = stream.get(); byte != kEndOfStream; byte = stream.get()) {
    seen.push_back(static_cast<char>(byte));
    if (byte == '\r') {
      // Push-back after a lone CR (whose look-ahead went back into the file) keeps order.
      stream.unget(byte);
      EXPECT_EQ(stream.get(), '\r');
    }
  }
  EXPECT_EQ(seen, std::string("a\nb\rc\r\n\xff\0", 8));
  EXPECT_EQ(stream.get(), kEndOfStream);
}

TEST(ByteStream, RefusesMissingFilesAndFolders) {
  ScratchFolder folder;
  ByteStream missing;
  EXPECT_FALSE(missing.open(folder.file("missing")));
  ByteStream aFolder;
  EXPECT_FALSE(aFolder.open(folder.path().string()));
  ByteStream empty;
  EXPECT_TRUE(empty.open(folder.write("empty", "")));
  EXPECT_EQ(empty.get(), kEndOfStream);
}

enum class Scanner { Tag, ClosingTag, EntityName };

struct ScanCase {
  const char* name;
  Scanner scanner;
  std::string input;       // what follows "<", "</" or "&"
  std::string stored;      // the buffer afterwards
  int nextByte;            // what the stream yields next
};

TEST(TagReader, StoresAndConsumes) {
  const ScanCase cases[] = {
      {"tag", Scanner::Tag, "a href=x>rest", "<a href=x>", 'r'},
      {"tag at end of file", Scanner::Tag, "BR", "<BR>", kEndOfStream},
      {"empty tag", Scanner::Tag, ">x", "<>", 'x'},
      {"tag over lines", Scanner::Tag, "p\r\nclass=x>y", "<p\nclass=x>", 'y'},
      {"long tag cut", Scanner::Tag, std::string(150000, 't') + ">z",
       "<" + std::string(99997, 't') + ">", 'z'},
      {"closing tag", Scanner::ClosingTag, "SCRIPT>z", "</SCRIPT>", 'z'},
      {"long closing tag cut", Scanner::ClosingTag, std::string(150000, 't') + ">z",
       "</" + std::string(99996, 't') + ">", 'z'},
      {"name", Scanner::EntityName, "amp;x", "amp", 'x'},
      {"name at end of file", Scanner::EntityName, "amp", "amp", kEndOfStream},
      {"lone ampersand", Scanner::EntityName, " Jerry", "& ", 'J'},
      {"space ends a name", Scanner::EntityName, "ab cd;", "ab& ", 'c'},
      {"tab does not end a name", Scanner::EntityName, "a\tb;c", "a\tb", 'c'},
      {"empty name", Scanner::EntityName, ";x", "", 'x'},
      {"long name cut", Scanner::EntityName, std::string(150000, 'n') + ";z",
       std::string(99997, 'n'), 'z'},
      {"long name then space", Scanner::EntityName, std::string(150000, 'n') + " z",
       std::string(99997, 'n') + "& ", 'z'},
  };
  ScratchFolder folder;
  std::unique_ptr<char[]> buffer(new char[kReaderBufferSize]);
  for (const ScanCase& c : cases) {
    ByteStream stream;
    ASSERT_TRUE(stream.open(folder.write("in", c.input)));
    switch (c.scanner) {
      case Scanner::Tag:
        readTag(buffer.get(), stream);
        break;
      case Scanner::ClosingTag:
        readClosingTag(buffer.get(), stream);
        break;
      case Scanner::EntityName:
        readEntityName(buffer.get(), stream);
        break;
    }
    EXPECT_EQ(std::string(buffer.get()), c.stored) << c.name;
    EXPECT_EQ(stream.get(), c.nextByte) << c.name;
  }
}

}  // namespace
}  // namespace tessaly
