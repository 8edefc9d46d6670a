// SPDX-License-Identifier: GPL-3.0-or-later
// The binary-to-HTML text conversion of tescvbin: keeps runs of ASCII letters and digits
// from any byte stream and emits them as paragraphs, knowing nothing of file formats.
#pragma once

#include <array>
#include <cstddef>
#include <cstdio>
#include <functional>
#include <string_view>

namespace tessaly {

inline constexpr std::size_t kParagraphBufferSize = 32767;

// Feed bytes one at a time, then call finish() once. Each paragraph handed to the sink
// holds only ASCII letters, digits and spaces. Memory is fixed whatever the input size.
// Not safe for concurrent use.
class BinaryTextConverter {
 public:
  using ParagraphSink = std::function<void(std::string_view paragraph)>;

  explicit BinaryTextConverter(ParagraphSink sink) : sink_(std::move(sink)) {}

  void feed(unsigned char byte);

  // Emits the paragraph still pending at end of input when it is longer than 3 bytes and
  // holds more than 6 word characters (the space of an unfinished separator run is
  // dropped first).
  void finish();

 private:
  void append(char c) { buffer_[length_++] = c; }
  void emitIf(std::size_t minWordCharacters);
  void clear() { length_ = 0; wordCharacters_ = 0; }

  ParagraphSink sink_;
  std::array<char, kParagraphBufferSize> buffer_{};
  std::size_t length_ = 0;
  std::size_t wordCharacters_ = 0;
  int separatorRun_ = 0;  // saturates at 3: only runs of 1 and 2 matter
};

// Converts everything readable from input into "<p>...</p>\n" lines on output.
void convertBinaryStream(std::FILE* input, std::FILE* output);

}  // namespace tessaly
