// Tests of the summary window's folder rule: install root or own folder, private scratch.
#include "summarizer/gui/summarysource.h"

#include <gtest/gtest.h>

namespace tessaly {
namespace {

TEST(SummarySource, TakesTheInstallRootElseTheProgramFolder) {
  struct Case {
    std::optional<std::string> root;
    const char* programPath;
    long long processId;
    const char* programFolder;
    const char* scratch;
  };
  const Case cases[] = {
      {"/opt/tessaly", "/usr/bin/tessaly-summary", 42, "/opt/tessaly/DeskLore/",
       "/opt/tessaly/tmp/tescvsum-42.html"},
      {"/home/ann/Tessaly Root", "/x/y", 7, "/home/ann/Tessaly Root/DeskLore/",
       "/home/ann/Tessaly Root/tmp/tescvsum-7.html"},
      {std::nullopt, "/home/ann/build/tessaly-summary", 42, "/home/ann/build/",
       "/tmp/scratch/tescvsum-42.html"},
      {std::nullopt, "tessaly-summary", 9, "", "/tmp/scratch/tescvsum-9.html"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.programPath);
    const SummarySource source =
        summarySource("/docs/Bericht \xE4.txt", c.root, c.programPath, "/tmp/scratch", c.processId);
    EXPECT_EQ(source.documentPath, "/docs/Bericht \xE4.txt");
    EXPECT_EQ(source.programFolder, c.programFolder);
    EXPECT_EQ(source.scratchOutput, c.scratch);
  }
}

}  // namespace
}  // namespace tessaly
