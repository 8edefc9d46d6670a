// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the summary window's folder rule: install root, the user's scratch folder
// for a root the user cannot write, or the program's own folder.
#include "summarizer/gui/summarysource.h"

#include <gtest/gtest.h>

namespace tessaly {
namespace {

// Runs summarySource over a table of install places and program paths, with the same document path
// and temp folder for each row. With places, the program path must have no effect; without them,
// it decides the program folder and the temp folder takes the scratch file.
TEST(SummarySource, TakesTheInstallRootsPlacesElseTheProgramFolder) {
  const platform::UserFolders user{"/home/ann/.local/share", "/home/ann/.cache", "/run/user/1000"};
  struct Case {
    const char* label;
    std::optional<platform::StoragePlaces> places;
    const char* programPath;
    const char* programFolder;
    const char* scratch;
  };
  // For the root that cannot be written only the scratch folder moves, while the program folder
  // stays below the root. A bare program name has no folder part, so its folder is empty, without
  // even a separator.
  const Case cases[] = {
      {"writable root", platform::storagePlaces("/opt/tessaly", {true, user}),
       "/usr/bin/tessaly-summary", "/opt/tessaly/DeskLore/", "/opt/tessaly/tmp/tescvsum.html"},
      {"root with a blank", platform::storagePlaces("/home/ann/Tessaly Root", {true, user}),
       "/x/y", "/home/ann/Tessaly Root/DeskLore/", "/home/ann/Tessaly Root/tmp/tescvsum.html"},
      {"root the user cannot write", platform::storagePlaces("/usr/lib/tessaly", {false, user}),
       "/usr/bin/tessaly-summary", "/usr/lib/tessaly/DeskLore/",
       "/run/user/1000/tessaly/tescvsum.html"},
      {"no root", std::nullopt, "/home/ann/build/tessaly-summary", "/home/ann/build/",
       "/tmp/scratch/tescvsum.html"},
      {"no root, bare program name", std::nullopt, "tessaly-summary", "",
       "/tmp/scratch/tescvsum.html"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // \xE4 alone is not valid UTF-8, so this shows that the path's bytes pass through unconverted.
    const SummarySource source =
        summarySource("/docs/Bericht \xE4.txt", c.places, c.programPath, "/tmp/scratch");
    EXPECT_EQ(source.documentPath, "/docs/Bericht \xE4.txt");
    EXPECT_EQ(source.programFolder, c.programFolder);
    EXPECT_EQ(source.scratchPattern, c.scratch);
  }
}

}  // namespace
}  // namespace tessaly
