// SPDX-License-Identifier: GPL-3.0-or-later
// The tescvodf and tescvepub programs: exit codes, and the output file written only on
// success, byte for byte the expected HTML.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include "converters/zip/testsupport/zipwriter.h"
#include "platform/process.h"

namespace tessaly {
namespace {

const std::filesystem::path kTestData = std::filesystem::path(TESSALY_SOURCE_DIR) / "converters" / "testdata";

std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class ContainerProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() / ("tessaly_tescvodf_" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::string write(const std::string& name, std::string_view bytes) {
    const std::filesystem::path path = dir_ / name;
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return path.string();
  }

  std::filesystem::path dir_;
};

TEST_F(ContainerProgramTest, ExitCodesAndOutputFiles) {
  const std::string textType = "application/vnd.oasis.opendocument.text";
  const std::string encryptedOdt = write(
      "secret.odt",
      testsupport::ZipWriter()
          .add("mimetype", textType)
          .add("content.xml", "\x12\x9a ciphertext")
          .add("META-INF/manifest.xml",
               "<manifest:manifest xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\">"
               "<manifest:file-entry manifest:full-path=\"content.xml\"><manifest:encryption-data/>"
               "</manifest:file-entry></manifest:manifest>")
          .finish());
  const std::string emptyOdt = write(
      "empty.odt", testsupport::ZipWriter()
                       .add("mimetype", textType)
                       .add("content.xml",
                            "<office:document-content xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\">"
                            "<office:body><office:text/></office:body></office:document-content>")
                       .finish());
  const std::string garbage = write("garbage.odt", "no document at all");
  struct ProgramCase {
    const char* folder;
    const char* program;
    std::string input;
    int exitCode;
    std::string expected;  // the output's bytes when converted
  };
  const std::filesystem::path odf = kTestData / "odf";
  const std::filesystem::path epub = kTestData / "epub";
  const ProgramCase cases[] = {
      {"odf", "tescvodf", (odf / "bericht.pandoc.odt").string(), 0, readFile(odf / "bericht.pandoc.odt.expected.html")},
      {"odf", "tescvodf", (odf / "tabelle.libreoffice.ods").string(), 0,
       readFile(odf / "tabelle.libreoffice.ods.expected.html")},
      {"odf", "tescvodf", encryptedOdt, 3, ""},
      {"odf", "tescvodf", emptyOdt, 2, ""},
      {"odf", "tescvodf", garbage, 2, ""},
      {"odf", "tescvodf", (epub / "reise.pandoc.epub").string(), 2, ""},
      {"odf", "tescvodf", (dir_ / "missing.odt").string(), 2, ""},
      {"epub", "tescvepub", (epub / "reise.libreoffice.epub").string(), 0,
       readFile(epub / "reise.libreoffice.epub.expected.html")},
      {"epub", "tescvepub", (odf / "bericht.pandoc.odt").string(), 2, ""},
      {"epub", "tescvepub", garbage, 2, ""},
  };
  const std::string output = (dir_ / "out.html").string();
  for (const ProgramCase& c : cases) {
    std::ofstream(output) << "stale output of an earlier run";
    const std::string path =
        std::string(TESSALY_BINARY_DIR) + "/converters/" + c.folder + "/" + platform::programFileName(c.program);
    EXPECT_EQ(platform::runAndWait(path, {path, c.input, output}), c.exitCode) << c.program << " " << c.input;
    if (c.exitCode == 0) {
      EXPECT_EQ(readFile(output), c.expected) << c.program << " " << c.input;
    } else {
      EXPECT_FALSE(std::filesystem::exists(output)) << c.program << " " << c.input;
    }
  }
}

}  // namespace
}  // namespace tessaly
