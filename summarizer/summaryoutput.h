// SPDX-License-Identifier: GPL-3.0-or-later
// Writing the chosen sentences into the caller's fixed buffer: the 20-byte reserve, the
// percentage lines of best-first output, document order, and the final separator.
#pragma once

#include <cstdint>
#include <string>

#include "engine/records.h"

namespace tessaly {

// Appends text to a caller's buffer of `size` bytes (terminating zero included) and
// keeps it zero-terminated. `remaining` starts at size and follows the bytes written;
// writing stops at the reserve, but a sentence's separator and a percentage line may
// use it. No byte is ever stored at or past buffer[size], whatever the caller does.
class SummaryWriter {
 public:
  // out may be null only when size is 0. Resets the buffer to an empty string.
  SummaryWriter(char* out, int size);

  int remaining() const { return remaining_; }
  // More than the reserve is left, so another sentence may start.
  bool hasRoom() const;
  int length() const { return length_; }

  // Copies text byte by byte while more than the reserve remains, then "\n\n".
  void writeSentence(const std::string& text);
  // The line "<value> %\n".
  void writePercentage(int32_t value);
  // Removes the last two bytes (the separator after the last sentence), or everything
  // when fewer than two were written.
  void removeLastSeparator();

 private:
  void put(char c);

  char* out_;
  int size_;
  int length_ = 0;
  int remaining_;
};

// (value - level) * 100 / (best - level), truncated toward zero and computed in 64 bits
// (the product does not fit 32 bits for distant values); kUndefinedPercentage when
// best equals level. Results beyond the int32 range stick to its ends.
int32_t relativeSimilarity(int32_t value, int32_t level, int32_t best);

// Writes the chosen sentences of at most kLongestSentence bytes in document order while
// room is left.
void writeDocumentOrder(const DocumentRecord& document, SummaryWriter& writer);

// Best-first output of document's ranked list, scored against reference. Returns false
// (nothing written) when the best sentence's relative similarity is below similarity or
// the document's is below documentSimilarity. Otherwise writes, while fewer than quota
// sentences are written and room is left, for each node at or above similarity its
// percentage line (unless quiet) and then its sentence when it is chosen, short enough
// and scored differently from the previous such node.
bool writeBestFirst(const DocumentRecord& document, const DocumentRecord& reference,
                    int quota, int similarity, int documentSimilarity, bool quiet,
                    SummaryWriter& writer);

}  // namespace tessaly
