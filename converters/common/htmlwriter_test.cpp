// SPDX-License-Identifier: GPL-3.0-or-later
// The converters' HTML output, byte for byte, and the all-or-nothing file write.
#include "converters/common/htmlwriter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

namespace tessaly {
namespace {

// Pins the HTML text to exact bytes, first in memory through renderHtml and cleanParagraph, then
// on disk through OutputFile and HtmlFileWriter. The streaming tests compare the file with what
// renderHtml gives for the same paragraphs and title, so both routes must change together. The
// file tests share a fixture that gives each a folder of its own, which also lets them check what
// is left behind. Non-ASCII input is Latin-1 written as hex escapes, and a literal is split where
// the next letter would be read as another hex digit.
TEST(HtmlWriterTest, WritesOneEscapedParagraphPerLine) {
  const std::string html = renderHtml({"Tom & Jerry <3 > 2", "", "  \t ", "Gr\xF6\xDF" "e  \x01 und\xAD Ma\xDF\n", "\"quoted\""});
  EXPECT_EQ(html,
            "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=iso-8859-1\">"
            "</head><body>\n"
            "<p>Tom &amp; Jerry &lt;3 &gt; 2</p>\n"
            "<p>Gr\xF6\xDF" "e und Ma\xDF</p>\n"
            "<p>\"quoted\"</p>\n"
            "</body></html>\n");
}

TEST(HtmlWriterTest, ATitleGoesIntoTheHeadWithoutAngleBrackets) {
  // The reader takes a title's bytes as they stand: "&" stays, "<" would open a tag.
  EXPECT_EQ(renderHtml({"Text"}, " Tom & Jerry\t<3> "),
            "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=iso-8859-1\">"
            "<title>Tom & Jerry 3</title></head><body>\n<p>Text</p>\n</body></html>\n");
  // A title of nothing but control bytes, spaces and angle brackets comes out empty, and then the
  // title element is left out too.
  EXPECT_EQ(renderHtml({"Text"}, " \x01 <> "), renderHtml({"Text"}));
}

TEST(HtmlWriterTest, CleanParagraphFoldsWhiteSpaceAndControlBytes) {
  // CR LF folds into one space, and bytes 0x85 and 0xA0 count as white space here as well.
  EXPECT_EQ(cleanParagraph("  a\r\n b\x85" "c\xA0" "d  "), "a b c d");
  // The soft hyphen goes without leaving a space, so the two halves join into one word.
  EXPECT_EQ(cleanParagraph("Sil\xAD" "ben"), "Silben");
  EXPECT_EQ(cleanParagraph("\x01\x02 \x7F"), "");
}

class WriteFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The random number keeps test runs that share the temporary directory apart.
    dir_ = std::filesystem::temp_directory_path() / ("tessaly_htmlwriter_" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::filesystem::path dir_;
};

TEST_F(WriteFileTest, WritesTheContentExactly) {
  std::string error;
  const std::string path = (dir_ / "out.html").string();
  OutputFile file;
  ASSERT_TRUE(file.open(path, error)) << error;
  // The explicit length carries the zero byte; a plain literal would end at it.
  ASSERT_TRUE(file.write(std::string("a\0b", 3)));
  ASSERT_TRUE(file.write("\xFF"));
  ASSERT_TRUE(file.commit(error)) << error;
  std::ifstream in(path, std::ios::binary);
  std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(content, std::string("a\0b\xFF", 4));
}

TEST_F(WriteFileTest, FailureLeavesNoFileAndAReason) {
  std::string error;
  // The folder "missing" is not created, so the temporary file beside the target cannot be opened
  // and open itself fails.
  const std::string path = (dir_ / "missing" / "out.html").string();
  OutputFile file;
  EXPECT_FALSE(file.open(path, error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(WriteFileTest, StreamedFileHoldsTheRenderedDocumentAndNothingElse) {
  const std::vector<std::string> paragraphs = {"  ", "Erster & <zweiter>", "\x01", "Gr\xF6\xDF" "e"};
  const std::string path = (dir_ / "out.html").string();
  HtmlFileWriter writer(path);
  for (const std::string& paragraph : paragraphs) writer.add(paragraph);
  // The blank paragraph and the one holding only a control byte are not counted.
  EXPECT_EQ(writer.paragraphsWritten(), 2u);
  std::string error;
  ASSERT_TRUE(writer.finish(error)) << error;
  std::ifstream in(path, std::ios::binary);
  std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(content, renderHtml(paragraphs));
  // The temporary file was moved into place, not left beside it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_), std::filesystem::directory_iterator()), 1);
}

TEST_F(WriteFileTest, OnlyATitleGivenBeforeTheFirstParagraphCounts) {
  const std::string path = (dir_ / "out.html").string();
  HtmlFileWriter writer(path);
  writer.setTitle("Betreff");
  writer.add("Erster");
  writer.setTitle("zu sp\xE4t");
  std::string error;
  ASSERT_TRUE(writer.finish(error)) << error;
  std::ifstream in(path, std::ios::binary);
  std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(content, renderHtml({"Erster"}, "Betreff"));
}

TEST_F(WriteFileTest, NoVisibleTextLeavesNoFile) {
  const std::string path = (dir_ / "out.html").string();
  HtmlFileWriter writer(path);
  writer.add(" \t ");
  std::string error;
  EXPECT_FALSE(writer.finish(error));
  EXPECT_FALSE(error.empty());
  // An empty folder rules out a leftover temporary file as well as the target.
  EXPECT_TRUE(std::filesystem::is_empty(dir_));
}

}  // namespace
}  // namespace tessaly
