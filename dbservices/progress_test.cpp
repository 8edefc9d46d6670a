// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the workers' progress arithmetic on the bar's 0..3000 scale.
#include "dbservices/progress.h"

#include <gtest/gtest.h>

namespace tessaly {
namespace {

// Each case drives one progress object in the order a worker does, since every call reads the
// counter and step the earlier calls left; expected values are truncated, not rounded.
TEST(BuildProgress, HundredFoldersAndFiveThousandFiles) {
  BuildProgress progress;
  EXPECT_EQ(progress.start(), 0);
  int bar = 0;
  for (int i = 0; i < 100; ++i) {
    bar = progress.folderFound();
    // Counter 49 over step 50 is 0.98 and truncates to 0; the fiftieth folder gives exactly 1.
    if (i == 48) {
      EXPECT_EQ(bar, 0);
    }
    if (i == 49) {
      EXPECT_EQ(bar, 1);
    }
  }
  EXPECT_EQ(bar, 2);
  // The bar slips back from 2 to 1 here: the counter becomes 100 * 1.787 / 50 = 3.57, cut to 3,
  // and 3 / 1.787 is 1.68.
  EXPECT_EQ(progress.rescale(5000), 1);
  EXPECT_DOUBLE_EQ(progress.step(), 5000.0 / 2798.0);
  EXPECT_EQ(progress.counter(), 3);
  // 101 folders sharing the 5000 files.
  for (int i = 0; i < 100; ++i) {
    bar = progress.folderBuilt(50);
  }
  // A folder without files leaves the counter at 5003, and 5003 / 1.787 is 2799.68.
  EXPECT_EQ(progress.folderBuilt(0), 2799);
  EXPECT_EQ(BuildProgress::finished(), 3000);
}

TEST(BuildProgress, EdgeTrees) {
  struct Case {
    const char* label;
    int folders;
    int files;
    int barAfterRescale;
    int barAtEnd;
  };
  // With 200000 folders the remainder 2800 - 4000 is raised to 1, so step is 10, counter 40000,
  // and position 4000 is capped at 3000.
  const Case cases[] = {
      {"no subfolder, some files", 0, 10, 0, 2800},
      {"no file at all", 100, 0, 2, 2},
      {"one file", 0, 1, 0, 2800},
      {"more folders than the walk's range", 200000, 10, 3000, 3000},
  };
  for (const Case& c : cases) {
    BuildProgress progress;
    progress.start();
    for (int i = 0; i < c.folders; ++i) progress.folderFound();
    EXPECT_EQ(progress.rescale(c.files), c.barAfterRescale) << c.label;
    EXPECT_EQ(progress.folderBuilt(c.files), c.barAtEnd) << c.label;
  }
}

TEST(SearchProgress, ThreeHitsWithStepOneTenth) {
  SearchProgress progress;
  EXPECT_EQ(progress.start(0.1), 10);
  EXPECT_EQ(progress.tick(), 20);
  EXPECT_EQ(progress.beginFill(), 2000);
  // The fill starts at counter 200; a hit adds 10, and 210 / 0.1 is 2100.
  EXPECT_EQ(progress.hitAdded(), 2100);
  EXPECT_EQ(progress.hitAdded(), 2200);
  EXPECT_EQ(progress.hitAdded(), 2300);
}

TEST(SearchProgress, StepOfTheThresholdBox) {
  SearchProgress progress;
  EXPECT_EQ(progress.start(0.04), 25);
  EXPECT_EQ(progress.tick(), 50);
  EXPECT_EQ(progress.beginFill(), 2000);
  EXPECT_EQ(progress.hitAdded(), 2625);  // each hit adds 1 / step to the counter
  EXPECT_EQ(progress.hitAdded(), 3000);  // 3250 stays on the scale
}

TEST(MinVote, FromThresholdPosition) {
  const int expected[] = {100, 90, 80, 70, 60, 50, 40, 30, 20, 10, 0};
  for (int position = 0; position <= 10; ++position) {
    EXPECT_EQ(minVoteForThresholdPosition(position), expected[position]);
  }
  // Positions outside the box give 110 and -10 before clamping.
  EXPECT_EQ(minVoteForThresholdPosition(-1), 100);
  EXPECT_EQ(minVoteForThresholdPosition(11), 0);
}

}  // namespace
}  // namespace tessaly
