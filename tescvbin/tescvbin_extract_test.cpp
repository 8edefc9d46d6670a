// SPDX-License-Identifier: GPL-3.0-or-later
// The tescvbin program as textExtract starts it: a spreadsheet-like binary file in, the
// converted-document reader's sentences out; plus its argument handling.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/process.h"
#include "textextract/testsupport/extractsupport.h"
#include "textextract/textextract.h"

namespace tessaly {
namespace {

using testing::readWholeFile;
using testing::ScratchFolder;
using testing::sentenceTexts;

// Starts the built tescvbin program as a separate process, once through textExtract and otherwise
// directly with runAndWait, and checks the sentences, output files and exit codes that come back.
// Each test that needs files makes its own ScratchFolder. The two constants must stay in this
// order, since kProgram is built from kConverterFolder during static initialization.
const std::string kConverterFolder = std::string(TESCVBIN_FOLDER) + "/";
const std::string kProgram = kConverterFolder + platform::programFileName("tescvbin");

std::string binaryRecord(const std::string& text) {
  // The explicit lengths keep the zero bytes, at which a plain literal would end. These bytes all
  // class as separators, so the text between them becomes a paragraph of its own.
  std::string bytes("\x09\x08\x10\x00\x00\x06\x05\x00", 8);
  bytes += text;
  bytes += std::string("\x00\x00\xff\xfe", 4);
  return bytes;
}

TEST(TescvbinProgram, ExtractsSpreadsheetText) {
  ScratchFolder folder;
  std::string bytes = binaryRecord("Umsatz im ersten Quartal") +
                      binaryRecord("Kosten-Stelle 4711") + binaryRecord("ab") +
                      binaryRecord("Schluss ohne Ende");
  // Without its trailing separators the last text is written only by finish(). The "ab" record
  // yields no sentence, as two letters are too few.
  bytes.resize(bytes.size() - 4);  // the file ends inside the last paragraph
  DocumentRecord doc(folder.write("Tabelle.XLS", bytes));
  std::string scratch = folder.file("scratch.html");
  EXPECT_EQ(textExtract(doc, kConverterFolder, scratch, ExtensionTable::Finder), 1);
  EXPECT_EQ(sentenceTexts(doc), (std::vector<std::string>{
                                    "Umsatz im ersten Quartal", "Kosten Stelle 4711",
                                    "Schluss ohne Ende"}));
  EXPECT_FALSE(std::filesystem::exists(scratch));
}

TEST(TescvbinProgram, WritesParagraphLines) {
  ScratchFolder folder;
  std::string input = folder.write("in.ppt", "Hello World" + std::string(2, '\0') + "Hi");
  std::string output = folder.file("out.html");
  // The list starts with the program itself because main skips argument 0 and takes the names
  // after it.
  EXPECT_EQ(platform::runAndWait(kProgram, {kProgram, input, output}), 0);
  EXPECT_EQ(readWholeFile(output), "<p>Hello World</p>\n");
}

TEST(TescvbinProgram, MissingInputLeavesAnEmptyOutput) {
  ScratchFolder folder;
  std::string output = folder.write("out.html", "stale");
  // The exit code is left unchecked; the state of the output file is what counts here.
  platform::runAndWait(kProgram, {kProgram, folder.file("missing.xls"), output});
  EXPECT_TRUE(std::filesystem::exists(output));
  EXPECT_EQ(readWholeFile(output), "");
}

TEST(TescvbinProgram, MissingArgumentsExitWithUsage) {
  // With argument 0 skipped, these calls leave zero and one file name, both below the two
  // required.
  EXPECT_EQ(platform::runAndWait(kProgram, {kProgram}), 2);
  EXPECT_EQ(platform::runAndWait(kProgram, {kProgram, "only-input"}), 2);
}

}  // namespace
}  // namespace tessaly
