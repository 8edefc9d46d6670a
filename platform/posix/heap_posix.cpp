// SPDX-License-Identifier: GPL-3.0-or-later
// Heap tuning through the GNU C library's mallopt; other C libraries keep their default.
#include "platform/heap.h"

#include <cstdlib>  // defines __GLIBC__ on the GNU C library
#include <mutex>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace tessaly::platform {

void retainFreedMemory() {
#if defined(__GLIBC__)
  static std::once_flag once;
  std::call_once(once, [] {
    // Above the largest document's sentence vectors that are usual (a thousand
    // sentences take 13 MB), so the top of the heap is not trimmed between documents.
    mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
    mallopt(M_TOP_PAD, 16 * 1024 * 1024);
  });
#endif
}

}  // namespace tessaly::platform
