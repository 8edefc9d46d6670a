// SPDX-License-Identifier: GPL-3.0-or-later
// Heap tuning on Windows: the process heap keeps freed blocks by itself, so nothing to do.
#include "platform/heap.h"

namespace tessaly::platform {

void retainFreedMemory() {}

}  // namespace tessaly::platform
