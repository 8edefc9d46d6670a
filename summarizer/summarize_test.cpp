// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of summarizeDocument on real files: every failure row, the option edge cases,
// the folder rule with the profile file and converters, and the caller's buffer bounds.
#include "summarizer/summarize.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>

#include <filesystem>
#include <fstream>

#include "engine/profile.h"
#include "summarizer/testsupport/summarysupport.h"
#include "textextract/latin1.h"
#include "textextract/testsupport/extractsupport.h"
#include "textextract/testsupport/stubconverter.h"

namespace tessaly {
namespace {

using testing::ScratchFolder;

// Runs summarizeDocument on real files and checks the result code together with the exact text or
// its structure. Most tests fill a Request, pass it through summarize and cut the text into
// sentences with splitSummary; the buffer test calls summarizeDocument directly because it has to
// inspect the bytes behind the buffer. Generated inputs live in a ScratchFolder per test, while
// fixed ones are read from the source tree, so TESSALY_SOURCE_DIR must point at it.
constexpr const char* kNotCreated = "Zusammenfassung konnte nicht erstellt werden";

// The return code and the text up to the first zero byte, copied out so that it outlives the
// buffer.
struct SummaryRun {
  int result = 0;
  std::string out;
};

// One call's arguments with defaults, so that a test names only what it changes. The designated
// initialisers in the tests must follow the order of these members, and document has to stay first
// because one test sets it by position. The default folder does not exist, which keeps a stray
// profile file from influencing the results.
struct Request {
  std::string document;
  std::string reference{};
  int percentMode = 1;
  int value = 100;
  int similarity = 50;
  int documentSimilarity = 5;
  short documentOrder = 0;
  short quiet = 0;
  int outSize = 64000;
  std::string folderPath = "/nonexistent-tessaly-folder/";
  std::string scratch{};
};

SummaryRun summarize(const Request& request) {
  // At least one zero byte is allocated even for outSize 0, so reading out.data() as a string
  // below stays valid when nothing was written.
  std::vector<char> out(std::max(request.outSize, 1), '\0');
  SummaryRun run;
  run.result = summarizeDocument(request.folderPath, request.document, request.scratch,
                                 request.reference, out.data(), request.outSize,
                                 request.percentMode, request.value, request.similarity,
                                 request.documentSimilarity, request.documentOrder,
                                 request.quiet);
  run.out = out.data();
  return run;
}

// Cuts a summary at its blank lines. "a\n\nb" gives "a" (end 1, next start 3) and then "b", where
// no further separator is found and the loop ends. An empty text gives no parts at all, whereas a
// separator left at the end would show up as an additional empty part.
std::vector<std::string> splitSummary(const std::string& text) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (!text.empty()) {
    const std::size_t end = text.find("\n\n", start);
    // npos is passed through as the length, which makes substr take the rest of the text;
    // subtracting start from it would be meaningless.
    parts.push_back(text.substr(start, end == std::string::npos ? end : end - start));
    if (end == std::string::npos) break;
    start = end + 2;
  }
  return parts;
}

std::string testdata(const std::string& name) {
  return std::string(TESSALY_SOURCE_DIR) + "/summarizer/testdata/" + name;
}

// Seven sentences, one per line, with no percent sign and no repeats. Tests rely on the count for
// their quotas, on the line order for document order, and on the missing percent sign to detect
// percentage lines.
const char* kSevenSentences =
    "The harbour of the old town is full of small fishing boats in summer.\n"
    "Early in the morning the fishermen bring their catch to the market hall.\n"
    "Restaurants along the quay buy the freshest fish for their lunch menus.\n"
    "Tourists watch the boats and take pictures of the colourful houses.\n"
    "In the evening the lighthouse guides the last boats safely home.\n"
    "Storms in autumn sometimes keep the whole fleet in port for days.\n"
    "The town celebrates the end of the season with a large harbour festival.\n";

// Checks code and text together, because neither is enough alone: an empty out comes with 0 when
// the quota is 0 and with -1 when a similarity limit rejects the document.
TEST(SummarizeDocument, EveryFailureGivesItsMessageAndResult) {
  ScratchFolder folder("failures");
  const std::string good = folder.write("good.txt", kSevenSentences);
  const std::string missing = (folder.path() / "missing.txt").string();
  struct Case {
    const char* name;
    Request request;
    int expectedResult;
    std::string expectedOut;
  };
  // The two "not found" messages differ in their ending: only the one for the document has a space
  // and a newline. With both paths missing, that ending shows that the document is checked first.
  // A similarity of 101 can never be met here, since without a reference the best sentence is 100
  // %. For the quota, 10 % of 7 sentences is 0.7, which becomes 0.
  const Case cases[] = {
      {"document missing", {.document = missing}, -1, "Error " + missing + " file not found \n"},
      {"document in quotes", {.document = "\"" + good + "\""}, -1,
       "Error \"" + good + "\" file not found \n"},
      {"empty document path", {.document = ""}, -1, "Error  file not found \n"},
      {"reference missing", {.document = good, .reference = missing}, -1,
       "Error " + missing + " file not found"},
      {"document missing before reference", {.document = missing, .reference = missing}, -1,
       "Error " + missing + " file not found \n"},
      {"unrecognised extension", {.document = folder.write("notes.xyz", kSevenSentences)}, -1,
       kNotCreated},
      {"C source is not for the summarizer", {.document = folder.write("main.cpp", kSevenSentences)},
       -1, kNotCreated},
      {"no extension", {.document = folder.write("README", kSevenSentences)}, -1, kNotCreated},
      {"PDF without converter", {.document = folder.write("paper.pdf", "%PDF-1.4")}, -1,
       kNotCreated},
      {"empty file", {.document = folder.write("empty.txt", "")}, -1, kNotCreated},
      {"only digits", {.document = folder.write("digits.txt", "0123456789 42 4711\n\n1999.")}, -1,
       kNotCreated},
      {"markup without text", {.document = folder.write("bare.htm", "<html><p></p></html>")}, -1,
       kNotCreated},
      {"reference without sentences",
       {.document = good, .reference = folder.write("empty-ref.txt", "  \n")}, -1, kNotCreated},
      {"reference unrecognised", {.document = good, .reference = folder.write("ref.bin", "x")}, -1,
       kNotCreated},
      {"document below document similarity", {.document = good, .documentSimilarity = 101}, -1,
       ""},
      {"best sentence below similarity", {.document = good, .similarity = 101}, -1, ""},
      {"quota 0: 10 % of 7 sentences", {.document = good, .value = 10}, 0, ""},
      {"quota 0 still checks similarity", {.document = good, .value = 10, .similarity = 101}, -1,
       ""},
      {"negative count", {.document = good, .percentMode = 0, .value = -5}, 0, ""},
      {"negative percentage", {.document = good, .value = -30}, 0, ""},
  };
  for (const Case& c : cases) {
    const SummaryRun run = summarize(c.request);
    EXPECT_EQ(run.result, c.expectedResult) << c.name;
    EXPECT_EQ(run.out, c.expectedOut) << c.name;
  }
}

// Uses the Request defaults: 100 % of the sentences as quota, but a minimum similarity of 50. The
// quota would admit all sentences, so it is the similarity limit that shortens the summary.
TEST(SummarizeDocument, DefaultOptionsWriteTheUpperHalfBestFirstWithPercentages) {
  const SummaryRun run = summarize({.document = testdata("en_library.txt")});
  ASSERT_EQ(run.result, 0);
  const std::vector<std::string> parts = splitSummary(run.out);
  ASSERT_FALSE(parts.empty());
  ASSERT_EQ(run.out.rfind("100 %\n", 0), 0u) << run.out;  // the best sentence comes first
  // Starts above any percentage expected here, so the first comparison passes and later ones
  // require a falling or equal sequence.
  int previous = 1000000;
  for (const std::string& part : parts) {
    const std::size_t lineEnd = part.find(" %\n");
    ASSERT_NE(lineEnd, std::string::npos) << part;
    const int percentage = std::stoi(part.substr(0, lineEnd));
    EXPECT_GE(percentage, 50) << part;
    EXPECT_LE(percentage, previous) << part;
    previous = percentage;
    // lineEnd + 3 is the length of the percentage line, as " %\n" has three bytes. For "100 %\n"
    // lineEnd is 3, so the part must be longer than 26 bytes, that is, carry more than 20 bytes of
    // sentence.
    EXPECT_GT(part.size(), lineEnd + 3 + 20) << "a sentence follows its line";
  }
  EXPECT_LT(parts.size(), 7u) << "the lower half stays out";
}

// The document has ten sentences: the seven, the twin twice and a closing one. Similarity 0 and
// the full quota let all of them through, so the nine parts expected at the end mean that just the
// second twin was dropped.
TEST(SummarizeDocument, IdenticalSentencesInARowAreWrittenOnce) {
  ScratchFolder folder("twins");
  const std::string twin = "The committee approved the new budget for the public schools. ";
  const std::string document = folder.write(
      "twins.txt", std::string(kSevenSentences) + twin + twin +
                       "Parents welcomed the decision at the evening meeting.\n");
  const SummaryRun run = summarize({.document = document, .similarity = 0, .quiet = 1});
  ASSERT_EQ(run.result, 0);
  const std::vector<std::string> parts = splitSummary(run.out);
  // The twin ends with a space that separates it from the next sentence in the file. The summary
  // holds the sentence without it, so the last character is cut off before comparing whole parts.
  EXPECT_EQ(std::count(parts.begin(), parts.end(), twin.substr(0, twin.size() - 1)), 1)
      << run.out;
  EXPECT_EQ(parts.size(), 9u) << "every other sentence is written: " << run.out;
}

// Seven ordinary sentences remain beside the five copies, more than the quota of 2, so the fill-up
// is not needed and no copy may appear.
TEST(SummarizeDocument, ARunOfFiveNearDuplicatesIsLeftToTheFillUp) {
  ScratchFolder folder("run");
  std::string text = kSevenSentences;
  for (int i = 0; i < 5; ++i) text += "The harbour festival has music, food and dancing by the sea. ";
  const std::string document = folder.write("run.txt", text);
  // Two sentences in document order: the five copies are redundant and excluded from
  // the first choice, even though they may rank best.
  const SummaryRun run =
      summarize({.document = document, .percentMode = 0, .value = 2, .documentOrder = 1});
  ASSERT_EQ(run.result, 0);
  const std::vector<std::string> parts = splitSummary(run.out);
  ASSERT_EQ(parts.size(), 2u) << run.out;
  for (const std::string& part : parts) {
    EXPECT_EQ(part.find("festival has music"), std::string::npos) << part;
  }
}

// Reaches the same quota of 2 once as a percentage and once as a count. The second request sets
// both limits to 100, which would cut a best-first summary down, and still has to deliver two
// sentences.
TEST(SummarizeDocument, PercentQuotaAndDocumentOrder) {
  ScratchFolder folder("quota");
  const std::string document = folder.write("seven.txt", kSevenSentences);
  // 30 % of 7 sentences is 2; document order ignores both similarity thresholds.
  for (const Request& request :
       {Request{.document = document, .value = 30, .documentOrder = 1, .quiet = 1},
        Request{.document = document, .percentMode = 0, .value = 2, .similarity = 100,
                .documentSimilarity = 100, .documentOrder = 1}}) {
    const SummaryRun run = summarize(request);
    ASSERT_EQ(run.result, 0);
    const std::vector<std::string> parts = splitSummary(run.out);
    ASSERT_EQ(parts.size(), 2u) << run.out;
    // The place of each part in the source text stands for its position in the document; this
    // works because every sentence occurs there exactly once.
    EXPECT_LT(std::string(kSevenSentences).find(parts[0]),
              std::string(kSevenSentences).find(parts[1]))
        << "document order";
    // The second request is not quiet, so this also shows that document order writes no percentage
    // lines of its own accord.
    EXPECT_EQ(run.out.find('%'), std::string::npos);
  }
}

TEST(SummarizeDocument, LongSentencesAgainstA3000ByteBuffer) {
  ScratchFolder folder("long");
  // Builds a sentence of exactly the given number of bytes: whole words, then a filler of x, then
  // the full stop. For 5000 bytes and "harbour" the loop stops at 4992, 7 x are added and the full
  // stop makes 5000. The loop condition leaves room for at least the full stop, so the filler
  // length cannot become negative.
  auto sentenceOf = [](std::size_t bytes, const std::string& word) {
    std::string text;
    while (text.size() + word.size() + 1 < bytes) text += word + " ";
    text.append(bytes - 1 - text.size(), 'x');
    return text + ".";
  };
  const std::string tooLong = sentenceOf(5000, "harbour");
  const std::string cut = sentenceOf(3500, "festival");
  ASSERT_EQ(tooLong.size(), 5000u);
  ASSERT_EQ(cut.size(), 3500u);
  const std::string document = folder.write("long.txt", tooLong + "\n\n" + cut + "\n");
  for (short documentOrder : {0, 1}) {
    const SummaryRun run = summarize({.document = document, .similarity = 0, .documentSimilarity = 0,
                               .documentOrder = documentOrder, .quiet = 1, .outSize = 3000});
    ASSERT_EQ(run.result, 0);
    // The 5000-byte sentence is left out entirely, while the 3500-byte one is cut to 2980 bytes,
    // 20 less than the buffer size. Both orders must agree on this.
    EXPECT_EQ(run.out, cut.substr(0, 2980)) << "document order " << documentOrder;
  }
}

TEST(SummarizeDocument, ReadsHtmlXmlAndAReference) {
  struct Case {
    const char* document;
    const char* reference;
  };
  const Case cases[] = {
      {"en_garden.htm", ""},
      {"de_wetter.xml", ""},
      {"en_library.txt", "en_reference.txt"},
      {"de_bahnreise.txt", "de_referenz.htm"},
  };
  for (const Case& c : cases) {
    // An empty name has to stay an empty path, which means "no reference"; testdata("") would
    // instead yield the path of the folder itself.
    const std::string reference = *c.reference ? testdata(c.reference) : "";
    // No similarity threshold: a separate reference may rate the document below 0 %.
    const SummaryRun run = summarize({.document = testdata(c.document), .reference = reference,
                               .similarity = INT_MIN, .documentSimilarity = INT_MIN});
    EXPECT_EQ(run.result, 0) << c.document << ": " << run.out;
    EXPECT_FALSE(splitSummary(run.out).empty()) << c.document;
  }
}

// Document and options stay the same in each run, so a difference in the text can only come from
// the profile file or from how its folder was found.
TEST(SummarizeDocument, TheProfileFileOnlyDecidesTheLanguage) {
  ScratchFolder folder("profile");
  const std::string document = testdata("en_library.txt");
  auto withProfile = [&](const LanguageProfile* profile, const std::string& folderPath) {
    // Each run starts without a file, so a profile written by the previous run cannot leak into
    // this one. Removing a file that is not there is no error.
    std::filesystem::remove(folder.path() / "tessaly.de");
    if (profile != nullptr) {
      EXPECT_EQ(writeProfileFile((folder.path() / "tessaly.de").string(), *profile), 1);
    }
    return summarize({.document = document, .similarity = 0, .folderPath = folderPath}).out;
  };
  // No such program is ever created: only the part of the path before the last separator matters.
  const std::string programPath = (folder.path() / "Tessaly-Preview").string();
  const std::string folderPath = folder.path().string() + "/";
  const std::string withoutFile = withProfile(nullptr, programPath);
  // A file equal to the built-in primary profile decides as the built-in one does.
  EXPECT_EQ(withProfile(&builtinPrimaryProfile(), programPath), withoutFile);
  // A file equal to the secondary profile ties with it, which keeps the primary
  // language: English text is then reduced by the German background.
  const std::string tied = withProfile(&builtinSecondaryProfile(), programPath);
  // This inequality proves that the file is read at all. If it were ignored, the equalities around
  // it would hold just the same.
  EXPECT_NE(tied, withoutFile);
  // The folder of a program path and a folder with its separator are the same place.
  EXPECT_EQ(withProfile(&builtinSecondaryProfile(), folderPath), tied);
}

TEST(SummarizeDocument, ConvertsThroughTheProgramFolder) {
  ScratchFolder folder("convert");
  // The converter gets the document and the scratch file and writes HTML there.
  testing::installStubConverter(
      folder.path().string() + "/", "tescvpdf",
      {"write <p>The converted report describes the new bridge over the river.</p>"
       "<p>Engineers expect the bridge to open to traffic next summer.</p>"});
  // The bytes are not a usable PDF, so the expected sentences can come only from the HTML that the
  // stub writes to the scratch file.
  const std::string pdf = folder.write("report.pdf", "%PDF-1.4 not really");
  const std::string scratch = (folder.path() / "tescv.html").string();
  const SummaryRun run = summarize({.document = pdf, .documentOrder = 1, .quiet = 1,
                             .folderPath = (folder.path() / "Tessaly-Preview").string(),
                             .scratch = scratch});
  EXPECT_EQ(run.result, 0);
  EXPECT_EQ(run.out,
            "The converted report describes the new bridge over the river.\n\n"
            "Engineers expect the bridge to open to traffic next summer.");
  EXPECT_FALSE(std::filesystem::exists(scratch)) << "the scratch file is removed";
}

// Puts 64 guard bytes behind the size passed in and checks them after every call. Mode 0 writes
// best first with percentages, 1 writes document order, 2 is best first and quiet, and 3 fails on
// a missing document so that the error message is bounded too.
TEST(SummarizeDocument, NeverWritesPastTheCallersBuffer) {
  ScratchFolder folder("bounds");
  const std::string document = testdata("de_bahnreise.txt");
  const std::string missing = (folder.path() / "a-rather-long-missing-document-name.txt").string();
  constexpr char kGuard = 0x5A;
  constexpr int kGuardSize = 64;
  // The sizes crowd around 20 because up to that size no summary text is written; the larger ones
  // end the output at various points within the text.
  for (int size : {0, 1, 2, 3, 10, 19, 20, 21, 22, 23, 25, 30, 41, 64, 100, 200, 1000}) {
    for (int mode = 0; mode < 4; ++mode) {
      std::vector<char> buffer(size + kGuardSize, kGuard);
      const bool failing = mode == 3;
      const int result = summarizeDocument(
          "", failing ? missing : document, "", "", buffer.data(), size, 1, 100, 0, 0,
          mode == 1 ? 1 : 0, mode == 2 ? 1 : 0);
      EXPECT_EQ(result, failing ? -1 : 0) << size << " mode " << mode;
      for (int i = size; i < size + kGuardSize; ++i) {
        ASSERT_EQ(buffer[i], kGuard) << "byte " << i << " size " << size << " mode " << mode;
      }
      if (size > 0) {
        EXPECT_NE(std::memchr(buffer.data(), '\0', size), nullptr) << size;
      }
      // A buffer too small for any text still counts as success and holds an empty string. With
      // size 0 even the first byte must keep its guard value. Failing runs are exempt because a
      // message may use these small sizes.
      if (size <= 20 && !failing) {
        EXPECT_EQ(buffer[0], size == 0 ? kGuard : '\0') << size;
      }
    }
  }
  // A null buffer of size 0 is left alone as well.
  EXPECT_EQ(summarizeDocument("", document, "", "", nullptr, 0, 1, 100, 0, 0, 0, 0), 0);
}

TEST(SummarizeDocument, Utf8AndUtf16CopiesOfTheSamplesSummarizeAlike) {
  // Each ISO-8859-1 sample against its UTF-8 and UTF-16 copies, best first with
  // percentages and in document order: the summaries must be the very same bytes.
  ScratchFolder folder("summary_encodings");
  const std::filesystem::path samples = std::filesystem::path(TESSALY_SOURCE_DIR) / "samples/docs";
  int originals = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(samples)) {
    // Each file read here is taken as ISO-8859-1 and converted, so files lying directly in a
    // "utf8" folder are left out.
    if (!entry.is_regular_file() || entry.path().parent_path().filename() == "utf8") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string latin1{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const std::string name = entry.path().filename().string();
    const std::pair<std::string, std::string> copies[] = {
        {"utf8", latin1ToUtf8(latin1)},
        {"utf16", testing::latin1AsUtf16(latin1, true)},
    };
    ++originals;
    for (short documentOrder : {short{0}, short{1}}) {
      // Sets only document, the first member; the others keep their defaults, including the limits
      // of 50 and 5.
      Request original{entry.path().string()};
      original.percentMode = 0;
      original.value = 3;
      original.documentOrder = documentOrder;
      const SummaryRun expected = summarize(original);
      ASSERT_EQ(expected.result, 0) << name;
      // Two empty summaries would compare equal, so an empty original has to fail before the
      // copies are compared.
      ASSERT_FALSE(expected.out.empty()) << name;
      for (const auto& [label, bytes] : copies) {
        // Writing a file does not create its folder, so the subfolder for the encoding must exist
        // first. The copy keeps the file name because the extension decides how a document is
        // read.
        std::filesystem::create_directories(folder.path() / label);
        Request copy = original;
        copy.document = folder.write(label + "/" + name, bytes);
        EXPECT_EQ(summarize(copy).out, expected.out) << label << " " << name;
      }
    }
  }
  // Without this the test would pass on a sample folder that has no files to compare.
  EXPECT_GE(originals, 20);
}

}  // namespace
}  // namespace tessaly
