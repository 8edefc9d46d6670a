// SPDX-License-Identifier: GPL-3.0-or-later
// The workers' progress arithmetic: integer counters divided by a double step, each
// result truncated toward zero.
#include "dbservices/progress.h"

#include <algorithm>

namespace tessaly {
namespace {

// Truncation toward zero, kept on the bar's scale even for trees far larger than the
// arithmetic was made for.
int barPosition(double value) {
  if (!(value > 0)) {
    return 0;  // also catches NaN
  }
  return value >= kProgressRange ? kProgressRange : static_cast<int>(value);
}

}  // namespace

int minVoteForThresholdPosition(int position) {
  return std::clamp(100 - 10 * position, 0, 100);
}

int BuildProgress::bar() const { return barPosition(counter_ / step_); }

int BuildProgress::start() {
  counter_ = 0;
  step_ = 50.0;
  return bar();
}

int BuildProgress::folderFound() {
  ++counter_;
  return bar();
}

int BuildProgress::rescale(int totalFiles) {
  double remaining = 2800.0 - counter_ / 50.0;
  // Beyond 140,000 folders the walk alone has used up the range; never divide by zero.
  remaining = std::max(remaining, 1.0);
  double newStep = totalFiles > 0 ? totalFiles / remaining : 1.0;
  counter_ = static_cast<int>(counter_ * newStep / 50.0);
  step_ = newStep;
  return bar();
}

int BuildProgress::folderBuilt(int fileCount) {
  counter_ += fileCount;
  return bar();
}

int SearchProgress::bar() const { return barPosition(counter_ / step_); }

int SearchProgress::start(double step) {
  step_ = step > 0 ? step : 0.1;
  counter_ = 1;
  return bar();
}

int SearchProgress::tick() {
  ++counter_;
  return bar();
}

int SearchProgress::beginFill() {
  counter_ = static_cast<int>(2000 * step_);
  return bar();
}

int SearchProgress::hitAdded() {
  counter_ = static_cast<int>(counter_ + 1 / step_);
  return bar();
}

}  // namespace tessaly
