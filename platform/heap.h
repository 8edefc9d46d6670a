// SPDX-License-Identifier: GPL-3.0-or-later
// Tuning of the process heap for work that allocates and frees the same large amount
// over and over (index building: about 13 kB per sentence, per document).
#pragma once

namespace tessaly::platform {

// Lets the heap keep up to a few tens of megabytes of freed memory instead of handing it
// back to the OS after every document, which would make every next document fault its
// pages in again. Idempotent; safe to call from any thread. Does nothing where the C
// library offers no such setting.
void retainFreedMemory();

}  // namespace tessaly::platform
