// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target: tescvbin's conversion over any byte buffer; every paragraph must hold only
// ASCII letters, digits and spaces and fit the paragraph buffer.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "tescvbin/binarytext.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tessaly::BinaryTextConverter converter([](std::string_view paragraph) {
    if (paragraph.size() <= 3 || paragraph.size() > 30001) {
      std::abort();
    }
    for (char c : paragraph) {
      bool word = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
      if (!word && c != ' ') {
        std::abort();
      }
    }
  });
  for (size_t i = 0; i < size; ++i) {
    converter.feed(data[i]);
  }
  converter.finish();
  return 0;
}
