// SPDX-License-Identifier: GPL-3.0-or-later
// Golden tests: every document under testdata/golden/<format>/ is read with the reader
// named in that folder's "reader" file and compared byte for byte with <document>.expected
// (one sentence per line) and, for documents with a title, <document>.title.
// TESSALY_UPDATE_GOLDEN=1 rewrites the expected files instead (review them before commit).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "textextract/readers.h"
#include "textextract/testsupport/extractsupport.h"

namespace tessaly {
namespace {

namespace fs = std::filesystem;
using testing::readWholeFile;

const fs::path kGoldenRoot = fs::path(TESSALY_SOURCE_DIR) / "textextract/testdata/golden";

bool isOutputFile(const fs::path& path) {
  std::string extension = path.extension().string();
  return extension == ".expected" || extension == ".title" || path.filename() == "reader";
}

short readWith(const std::string& reader, DocumentRecord& doc) {
  static const std::map<std::string, HtmlVariant> variants = {
      {"source-html", HtmlVariant::SourceHtml},
      {"converted-document", HtmlVariant::ConvertedDocument},
      {"converted-pdf", HtmlVariant::ConvertedPdf},
  };
  if (reader == "plain") {
    return readPlainSentences(doc);
  }
  auto variant = variants.find(reader);
  EXPECT_NE(variant, variants.end()) << "unknown reader " << reader;
  return variant == variants.end() ? 0 : readHtmlSentences(doc, doc.path, variant->second);
}

void compareOrUpdate(const fs::path& expectedPath, const std::string& actual, bool update) {
  if (update) {
    if (actual.empty()) {
      fs::remove(expectedPath);
    } else {
      std::ofstream(expectedPath, std::ios::binary) << actual;
    }
    return;
  }
  std::string expected = fs::exists(expectedPath) ? readWholeFile(expectedPath.string()) : "";
  EXPECT_EQ(actual, expected) << expectedPath;
}

TEST(GoldenDocuments, EveryFormatFolder) {
  bool update = std::getenv("TESSALY_UPDATE_GOLDEN") != nullptr;
  int documents = 0;
  for (const fs::directory_entry& folder : fs::directory_iterator(kGoldenRoot)) {
    std::string reader = readWholeFile((folder.path() / "reader").string());
    while (!reader.empty() && reader.back() == '\n') {
      reader.pop_back();
    }
    for (const fs::directory_entry& file : fs::directory_iterator(folder.path())) {
      if (isOutputFile(file.path())) {
        continue;
      }
      SCOPED_TRACE(file.path().string());
      ++documents;
      DocumentRecord doc(file.path().string());
      ASSERT_EQ(readWith(reader, doc), 1);
      std::string sentences;
      for (const SentenceRecord* s = doc.firstSentence.get(); s; s = s->next.get()) {
        sentences += s->text + "\n";
      }
      fs::path base = file.path();
      compareOrUpdate(base.string() + ".expected", sentences, update);
      compareOrUpdate(base.string() + ".title", doc.title.value_or(""), update);
    }
  }
  EXPECT_GE(documents, 5);
}

}  // namespace
}  // namespace tessaly
