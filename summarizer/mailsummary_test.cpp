// SPDX-License-Identifier: GPL-3.0-or-later
// A mail summarizes like its text: a UTF-8 message with quoted-printable umlauts, read
// through tescvmail, chooses the same sentences in the same order as a plain-text file
// holding its subject and body.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "summarizer/summarize.h"

namespace tessaly {
namespace {

const std::filesystem::path kMailData =
    std::filesystem::path(TESSALY_SOURCE_DIR) / "converters" / "testdata" / "mail";

std::string summary(const std::filesystem::path& document, const std::filesystem::path& scratch, int percentMode,
                    int value, short documentOrder) {
  std::vector<char> out(64000, '\0');
  // The converter folder of the build holds tescvmail.
  const int result = summarizeDocument(std::string(TESSALY_BINARY_DIR) + "/converters/", document.string(),
                                       scratch.string(), "", out.data(), static_cast<int>(out.size()), percentMode,
                                       value, 50, 5, documentOrder, 1);
  EXPECT_EQ(result, 0) << document << ": " << out.data();
  // The plain-text reader keeps a sentence's line ends as blanks ("B\xFCro  " before an
  // empty line) where the converter's paragraphs have none; the sentences are the same.
  std::string folded;
  for (const char* c = out.data(); *c != '\0'; ++c) {
    if (*c == ' ' && (folded.empty() || folded.back() == ' ' || folded.back() == '\n')) continue;
    if (*c == '\n' && !folded.empty() && folded.back() == ' ') folded.pop_back();
    folded.push_back(*c);
  }
  return folded;
}

TEST(MailSummaryTest, AQuotedPrintableUtf8MessageSummarizesLikeItsText) {
  const std::filesystem::path scratch =
      std::filesystem::temp_directory_path() / ("tessaly_mailsummary_" + std::to_string(std::random_device{}()) + ".html");
  // sources/german.txt is the message's text: the subject, an empty line, the body.
  const std::filesystem::path text = kMailData / "sources" / "german.txt";
  for (const char* mail : {"python-german-qp.eml", "snail-german.eml"}) {
    struct Options {
      int percentMode;
      int value;
      short documentOrder;
    };
    for (const Options& options : {Options{0, 3, 0}, Options{1, 50, 1}, Options{1, 100, 0}}) {
      const std::string fromMail =
          summary(kMailData / mail, scratch, options.percentMode, options.value, options.documentOrder);
      EXPECT_FALSE(fromMail.empty()) << mail;
      EXPECT_EQ(fromMail, summary(text, scratch, options.percentMode, options.value, options.documentOrder)) << mail;
    }
  }
  EXPECT_FALSE(std::filesystem::exists(scratch));
}

}  // namespace
}  // namespace tessaly
