// SPDX-License-Identifier: GPL-3.0-or-later
// Progress-bar arithmetic of the two workers, on the bar's scale 0..3000: the build
// counts folders during the walk and files while indexing; the search counts timer
// ticks while it waits and hits while the list fills. Not thread-safe: one owner.
#pragma once

namespace tessaly {

inline constexpr int kProgressRange = 3000;

// minVote of a search for the threshold box's selected position 0..10 ("100%" ..
// "0%"): 100 - 10 * position, clamped to 0..100.
int minVoteForThresholdPosition(int position);

// Bar positions of an index build. Each call returns the bar position to show.
class BuildProgress {
 public:
  // Counter 0, step 50: the walk moves the bar by one per 50 folders.
  int start();
  // One more folder found by the walk.
  int folderFound();
  // After the walk: the rest of the bar up to 2800 is shared out by files, so that
  // step = totalFiles / (2800 - counter / 50) and the counter is re-scaled to keep the
  // bar about where it was. A tree without files keeps step 1, so the bar stays put.
  int rescale(int totalFiles);
  // One folder indexed, holding `fileCount` files.
  int folderBuilt(int fileCount);
  // The build is over.
  static int finished() { return kProgressRange; }

  int counter() const { return counter_; }
  double step() const { return step_; }

 private:
  int bar() const;
  int counter_ = 0;
  double step_ = 50.0;
};

// Bar positions of a search, for a step of 0.1 (DB selected) or 0.04 (threshold
// changed). Each call returns the bar position to show.
class SearchProgress {
 public:
  // Search started: counter 1, so the bar shows 1 / step at once (10 or 25).
  int start(double step);
  // A timer tick while the search runs.
  int tick();
  // The search is done and the list is about to be filled: bar 2000.
  int beginFill();
  // One more hit added to the list.
  int hitAdded();

 private:
  int bar() const;
  int counter_ = 0;
  double step_ = 0.1;
};

}  // namespace tessaly
