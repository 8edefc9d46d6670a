// SPDX-License-Identifier: GPL-3.0-or-later
// A build and searches of the same index on separate threads at once: nothing crashes,
// every result file is complete, and every listed document is one that was indexed
// (no record read half-written).
#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>

#include "retrieval/buildindex.h"
#include "retrieval/search.h"
#include "retrieval/testsupport/indexsupport.h"

namespace tessaly {
namespace {

using testing::IndexScratch;
using testing::readBytes;

const std::string kDocs = TESSALY_SOURCE_DIR "/retrieval/testdata/index/";
const std::string kHeaderStart = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n";
const std::string kClosing = "\n</doclist>\n";

// Links of the result file; empty string when the file is not complete.
std::vector<std::string> linksOf(const std::string& text) {
  std::vector<std::string> links;
  const std::string open = "<link><![CDATA[";
  for (std::size_t at = text.find(open); at != std::string::npos; at = text.find(open, at)) {
    at += open.size();
    links.push_back(text.substr(at, text.find("]]>", at) - at));
  }
  return links;
}

TEST(SearchConcurrency, BuildAndSearchesOfOneIndexAtOnce) {
  IndexScratch scratch;
  const std::string base = scratch.file("db");
  setSearchProgramFolder(scratch.folder());
  const std::set<std::string> known = {kDocs + "garten.txt", kDocs + "travel.txt",
                                       kDocs + "brot.txt"};
  DocumentList documents;
  for (int i = 0; i < 30; ++i) {
    for (const std::string& link : known) {
      documents.push_back({"", "", link, scratch.file("build.html")});
    }
  }
  buildIndex(scratch.folder(), base, documents);  // something to find from the start

  std::atomic<bool> building{true};
  std::atomic<int> searches{0};
  std::atomic<int> badFiles{0};
  std::atomic<int> unknownLinks{0};
  std::thread builder([&] {
    for (int round = 0; round < 15; ++round) buildIndex(scratch.folder(), base, documents);
    building = false;
  });
  auto searcher = [&](int number) {
    const std::string result = scratch.file("RankOutput" + std::to_string(number) + ".xml");
    const std::string converter = scratch.file("test" + std::to_string(number) + ".html");
    // Each search goes through the finder's sequence of calls, interleaving with the
    // other searcher's calls and the build.
    while (building || searches < 4) {
      initContexts();
      openContext(1, base);
      setContextIndex(1, base);
      loadSlotLists(1, base);
      if (findSimilar(1, 2, kDocs + "garten.txt", result, converter, 0) == 1) {
        const std::string text = readBytes(result);
        if (text.rfind(kHeaderStart, 0) != 0 || text.size() < kClosing.size() ||
            text.compare(text.size() - kClosing.size(), kClosing.size(), kClosing) != 0) {
          ++badFiles;
        }
        for (const std::string& link : linksOf(text)) unknownLinks += known.count(link) ? 0 : 1;
      }
      releaseContexts(1);
      ++searches;
    }
  };
  std::thread first(searcher, 1);
  std::thread second(searcher, 2);
  builder.join();
  first.join();
  second.join();

  EXPECT_GE(searches.load(), 4);
  EXPECT_EQ(badFiles.load(), 0);
  EXPECT_EQ(unknownLinks.load(), 0);
}

}  // namespace
}  // namespace tessaly
