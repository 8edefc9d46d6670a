// SPDX-License-Identifier: GPL-3.0-or-later
// Case-insensitive byte comparison with the C locale's letter folding.
#include "textextract/compare.h"

namespace tessaly {

namespace {

// The C locale's tolower: only "A"-"Z" change. Written out so that a program which
// switches the locale (a GUI toolkit does) still compares bytes 128-255 unchanged.
int lowerByte(char c) {
  int byte = static_cast<unsigned char>(c);
  return (byte >= 'A' && byte <= 'Z') ? byte + ('a' - 'A') : byte;
}

}  // namespace

short compareIgnoreCase(const char* a, const char* b) {
  for (;; ++a, ++b) {
    int left = lowerByte(*a);
    int right = lowerByte(*b);
    if (left != right) {
      return static_cast<short>(left < right ? -1 : 1);
    }
    if (left == 0) {
      return 0;
    }
  }
}

short compareIgnoreCaseN(const char* a, const char* b, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) {
    int left = lowerByte(a[i]);
    int right = lowerByte(b[i]);
    if (left != right) {
      return static_cast<short>(left < right ? -1 : 1);
    }
    if (left == 0) {
      return 0;
    }
  }
  return 0;
}

}  // namespace tessaly
